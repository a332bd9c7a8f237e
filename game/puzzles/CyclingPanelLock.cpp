/*
 * Keeps four panel values in step between memory, the store and the screen. CyclingPanels holds
 * the numbers and saves them through UserData; the controller turns taps into Advance or
 * AnswerCheck and repaints with ShowPanel. SetImage must run Load before it paints, and OK must
 * run AnswerCheck before AnswerJudge, which only reads the stored result. Once the clear flag is
 * set, taps no longer change the panels.
 */
#include "game/puzzles/CyclingPanelLock.h"

#include "game/services/Sound.h"
#include "game/services/UserData.h"

// Fills the panels without saving, so building a controller leaves the stored values alone. The
// lock is kept by reference and must outlive this object.
CyclingPanels::CyclingPanels(const CyclingPanelLock& lock) : lock_(lock) { Reset(false); }

void CyclingPanels::Load() {
    for (int i = 1; i <= CyclingPanelLock::kPanels; ++i) {
        int v = UserData::GetQuestAnswer(lock_.keyPrefix, i);
        // A stored 0 counts as never saved here, so a lock with another start value cannot keep 0
        // as a panel value.
        if (v == 0 && lock_.startValue != 0) {
            v = lock_.startValue;
            UserData::SetQuestAnswer(lock_.keyPrefix, i, v);
        }
        answer_[i] = v;
    }
}

int CyclingPanels::Advance(int panel) {
    // With a range of 0 to 9, a stored 8 becomes 9, 9 becomes 0, and a stray 12 also becomes 0.
    // The index is not checked: panel must be 1 to 4.
    int& v = answer_[panel];
    // At or above the last value, not only at it: a value above the range (an edited store) also wraps.
    v = v >= lock_.lastValue ? lock_.startValue : v + 1;
    UserData::SetQuestAnswer(lock_.keyPrefix, panel, v);
    return v;
}

bool CyclingPanels::AnswerCheck() {
    // AnswerCheck only ever lowers the result and Reset raises it again, so a failed check must be
    // followed by Reset before the next one, as AnswerJudge does.
    if (answer_[0] != 0) isEpual_ = false;
    // Panel i is held against answer[i - 1]: with the answer 6, 2, 3, 4, panels reading 6, 2, 3, 5
    // fail at i = 4.
    for (int i = 1; i <= CyclingPanelLock::kPanels && isEpual_; ++i)
        if (lock_.answer[i - 1] != answer_[i]) isEpual_ = false;
    return isEpual_;
}

void CyclingPanels::Reset() { Reset(true); }

void CyclingPanels::Reset(bool save) {
    answer_[0] = 0;
    for (int i = 1; i <= CyclingPanelLock::kPanels; ++i) {
        answer_[i] = lock_.startValue;
        if (save) UserData::SetQuestAnswer(lock_.keyPrefix, i, lock_.startValue);
    }
    isEpual_ = true;
}

bool CyclingPanels::Solved() const { return UserData::GetFlag(lock_.clearFlag); }

CyclingPanelLockController::CyclingPanelLockController(const CyclingPanelLock& lock)
    : ViewController(CloseUp()), panels_(lock) {}

TapTable CyclingPanelLockController::Taps() {
    TapTable taps;
    for (int i = 1; i <= CyclingPanelLock::kPanels; ++i)
        taps.push_back({"Panel" + std::to_string(i), [this, i] { OnClickPanel(i); }, {.chain = true}});
    taps.push_back({"ButtonOK", [this] { OnClickOK(); }});
    return taps;
}

void CyclingPanelLockController::MoreNames(NameList& names) {
    const CyclingPanelLock& lock = panels_.Lock();
    names.SpriteRange(SharedAtlasPath(lock.atlas), lock.spritePrefix, lock.startValue, lock.lastValue)
        .TapTexts({"QuestClear", "QuestFailure"})
        .Clips({"pyoko"});
}

void CyclingPanelLockController::SetImage() {
    panels_.Load();
    for (int i = 1; i <= CyclingPanelLock::kPanels; ++i) ShowPanel(i);
}

void CyclingPanelLockController::OnClickPanel(int panelNumber) {
    if (panels_.Solved()) {
        if (panels_.Lock().whenSolved == CyclingPanelLock::WhenSolved::SolvedTap) OnSolvedTap();
        return;
    }
    Sound::PlaySE("pyoko", 1);
    panels_.Advance(panelNumber);
    ShowPanel(panelNumber);
}

void CyclingPanelLockController::OnClickOK() {
    if (!panels_.Solved()) {
        panels_.AnswerCheck();
        AnswerJudge();
        return;
    }
    const CyclingPanelLock& lock = panels_.Lock();
    if (lock.whenSolved == CyclingPanelLock::WhenSolved::SolvedTap) {
        OnSolvedTap();
        return;
    }
    gameManager->HideDetail();
    // The first character is read, so leaveTo may be empty but never null.
    if (*lock.leaveTo) gameManager->ShowDetail(lock.leaveTo);
}

void CyclingPanelLockController::AnswerJudge() {
    if (panels_.IsEqual()) {
        UserData::SetFlag(panels_.Lock().clearFlag, true);
        gameManager->ShowTapText("QuestClear");
        return;
    }
    gameManager->ShowTapText("QuestFailure");
    // This also overwrites the stored values, so reopening the close-up does not bring the wrong
    // code back.
    Reset();
}

void CyclingPanelLockController::Reset() {
    panels_.Reset();
    for (int i = 1; i <= CyclingPanelLock::kPanels; ++i) ShowPanel(i);
}

void CyclingPanelLockController::ShowPanel(int panel) {
    const CyclingPanelLock& lock = panels_.Lock();
    SetSprite("Panel" + std::to_string(panel), lock.atlas, lock.spritePrefix + std::to_string(panels_.Value(panel)));
}
