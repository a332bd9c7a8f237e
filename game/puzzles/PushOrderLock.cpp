#include "game/puzzles/PushOrderLock.h"

#include "engine/core/Resources.h"
#include "game/framework/BlackOutController.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

// The wooden box of room 4: buttons 1 to 4 point up, right, down, left; the code is up, down,
// right, left.
const PushOrderRecord DetailWoodBoxQuestController::kRecord = {
    4, 4, {0, 1, 3, 2, 4, 0}, "WoodBoxQuestClear", false, true, "", ""};
// The paw buttons on the low shelf of room 3: left, right, right, right, left.
const PushOrderRecord DetailShelfButtonQuestController::kRecord = {
    2, 5, {0, 1, 2, 2, 2, 1}, "ShelfButtonQuestClear", true, false, "UseItemButtonAsh", "LowShelf"};

REGISTER_CONTROLLER(DetailWoodBoxQuestController);
REGISTER_CONTROLLER(DetailShelfButtonQuestController);
REQUIRE_NAMES(DetailWoodBoxQuestController, {"ButtonBatsu", "ButtonOK", "Button1", "Button2", "Button3", "Button4"});
REQUIRE_NAMES(DetailShelfButtonQuestController, {"ButtonBatsu", "ButtonCollider", "Button1", "Button2"});

namespace pushorder {

void Record(const PushOrderRecord& r, std::array<int, 6>& answer, int& pushCount, int button) {
    ++pushCount;
    if (pushCount <= r.presses) answer[pushCount] = button;
}

bool Matches(const PushOrderRecord& r, const std::array<int, 6>& answer) {
    for (int i = 0; i <= r.presses; ++i)
        if (r.correctAnswer[i] != answer[i]) return false;
    return true;
}

}  // namespace pushorder

PushOrderLock::PushOrderLock(const PushOrderRecord& r) : ViewController(Kind::CloseUp, "", true), record(r) {}

void PushOrderLock::BindTaps() {
    for (int i = 1; i <= record.buttons; ++i) OnTap(UserData::Key("Button", i), [this, i] { OnClickButton(i); }, true);
    if (!record.judgedAtLastPress) OnTap("ButtonOK", [this] { OnClickOK(); });
}

void PushOrderLock::OnClickButton(int buttonNumber) {
    if (!record.needsFlag.empty() && !UserData::GetFlag(record.needsFlag)) return;
    if (UserData::GetFlag(record.clearFlag)) return;
    pushorder::Record(record, answer, pushCount, buttonNumber);
    Sound::PlaySE("pyoko", 1);
    if (record.judgedAtLastPress && pushCount == record.presses) AnswerCheck();
}

void PushOrderLock::OnClickOK() {
    if (UserData::GetFlag(record.clearFlag)) {
        gameManager->HideDetail();
        return;
    }
    AnswerCheck();
}

void PushOrderLock::AnswerCheck() {
    isEpual = pushorder::Matches(record, answer);
    if (isEpual) {
        gameManager->ShowTapText("QuestClear");
        UserData::SetFlag(record.clearFlag, true);
        if (!record.afterClearDetail.empty()) Invoke([this] { ChangeDetail(); }, 1.0f);
        return;
    }
    if (record.failureText) gameManager->ShowTapText("QuestFailure");
    Reset();
}

void PushOrderLock::ChangeDetail() {
    // A fade already running means the player is leaving this close-up: opening another one
    // after it would land over a room they have left.
    if (BlackOutController::isBlackOuting) return;
    gameManager->HideDetail();
    gameManager->ShowDetail(record.afterClearDetail);
}

void PushOrderLock::Reset() {
    answer.fill(0);
    isEpual = true;
    pushCount = 0;
}

void DetailShelfButtonQuestController::BindTaps() {
    OnTap("ButtonCollider", [this] { UseItemButtonAsh(); });
    PushOrderLock::BindTaps();
}

void DetailShelfButtonQuestController::UseItemButtonAsh() {
    if (UserData::selectedItem != 4) return;
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemButtonAsh", true);
    Sound::PlaySE("mono_in", 1);
    ChangeImagesByFlag();
}

void DetailShelfButtonQuestController::ChangeImagesByFlag() {
    if (!UserData::GetFlag("UseItemButtonAsh")) return;
    Named("ButtonCollider").SetActive(false);
    Named("Button1").SetActive(true);
}
