/*
 * Collects button presses into a record as long as the answer and judges their order. PushOrder
 * keeps the record and tells the controller through Press whether to stay silent, sound or judge;
 * the controller handles sound, texts and the move to another close-up. Judging starts from the
 * press that fills the record or from OK, and both go through the controller's AnswerCheck. A
 * wrong order empties the record; a right one sets the clear flag.
 */
#include "game/puzzles/PushOrderLock.h"

#include "game/framework/BlackOutController.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

PushOrder::PushOrder(const PushOrderLock& lock) : lock_(lock), answer_(lock.answer.size() + 1, 0) {}

PushOrder::Press PushOrder::OnPress(int buttonNumber) {
    if (Solved() || (*lock_.needsFlag && !UserData::GetFlag(lock_.needsFlag))) return Press::Ignored;
    ++pushCount_;
    const int length = static_cast<int>(lock_.answer.size());
    // With an answer of four, the fourth press goes to index 4; a fifth raises the count to 5 but
    // is not recorded, so OK still compares the first four.
    if (pushCount_ <= length) answer_[pushCount_] = buttonNumber;
    return lock_.judged == PushOrderLock::Judged::AtLastPress && pushCount_ == length ? Press::Full : Press::Counted;
}

bool PushOrder::AnswerCheck() {
    isEpual_ = answer_[0] == 0;
    // Places not yet pressed hold 0 while buttons are numbered from 1, so an OK pressed too early
    // fails.
    for (size_t i = 1; i < answer_.size() && isEpual_; ++i)
        if (lock_.answer[i - 1] != answer_[i]) isEpual_ = false;
    return isEpual_;
}

void PushOrder::Reset() {
    std::fill(answer_.begin(), answer_.end(), 0);
    isEpual_ = true;
    pushCount_ = 0;
}

bool PushOrder::Solved() const { return UserData::GetFlag(lock_.clearFlag); }

PushOrderLockController::PushOrderLockController(const PushOrderLock& lock) : ViewController(CloseUp()), order_(lock) {}

TapTable PushOrderLockController::Taps() {
    TapTable taps;
    for (int i = 1; i <= order_.Lock().buttons; ++i)
        taps.push_back({"Button" + std::to_string(i), [this, i] { OnClickButton(i); }, {.chain = true}});
    if (order_.Lock().judged == PushOrderLock::Judged::AtOk) taps.push_back({"ButtonOK", [this] { OnClickOK(); }});
    return taps;
}

void PushOrderLockController::MoreNames(NameList& names) {
    names.TapTexts({"QuestClear"}).Clips({"pyoko"});
    if (order_.Lock().failureText) names.TapTexts({"QuestFailure"});
}

void PushOrderLockController::OnClickButton(int buttonNumber) {
    PushOrder::Press press = order_.OnPress(buttonNumber);
    if (press == PushOrder::Press::Ignored) return;
    Sound::PlaySE("pyoko", 1);
    if (press == PushOrder::Press::Full) AnswerCheck();
}

void PushOrderLockController::OnClickOK() {
    if (order_.Solved()) {
        gameManager->HideDetail();
        return;
    }
    AnswerCheck();
}

void PushOrderLockController::AnswerCheck() {
    const PushOrderLock& lock = order_.Lock();
    if (order_.AnswerCheck()) {
        gameManager->ShowTapText("QuestClear");
        // From here on OnPress ignores buttons, so presses made during leaveDelay neither sound
        // nor change the record.
        UserData::SetFlag(lock.clearFlag, true);
        if (*lock.leaveTo) Invoke([this] { ChangeDetail(); }, lock.leaveDelay);
        return;
    }
    if (lock.failureText) gameManager->ShowTapText("QuestFailure");
    // Without this the count would run past the answer's length, and an AtLastPress lock would not
    // report Full again until reopened.
    Reset();
}

void PushOrderLockController::ChangeDetail() {
    // A fade already running means the player is leaving this close-up (its close button or the
    // down arrow): opening another one after it would land over a room they have left.
    if (BlackOutController::isBlackOuting) return;
    gameManager->HideDetail();
    gameManager->ShowDetail(order_.Lock().leaveTo);
}
