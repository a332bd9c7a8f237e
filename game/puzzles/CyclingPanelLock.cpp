#include "game/puzzles/CyclingPanelLock.h"

#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

// The cabinet under the window of room 2: colours (2 yellow, 3 green, 4 red, 5 blue).
const CyclingPanelRecord DetailWindowBottomQuestController::kRecord = {
    "WindowBottomQuestNumber", 1, 4, {0, 5, 4, 2, 3}, 1, "DetailWindowBottomQuest_Panel",
    "WindowBottomQuestClear", "WindowBottom", ""};
// The door of room 4 to the garden: lines in a circle.
const CyclingPanelRecord DetailDoorQuestController::kRecord = {
    "DoorQuestNumber", 1, 3, {0, 2, 3, 3, 2}, 2, "DetailDoorQuest_Panel", "DoorQuestClear", "", ""};
// The cupboard of room 4: animals, worked once the sword is in the armour.
const CyclingPanelRecord DetailShelfDoorQuestController::kRecord = {
    "ShelfDoorQuestNumber", 1, 5, {0, 5, 3, 6, 1}, 2, "DetailShelfDoorQuest_Panel", "ShelfDoorQuestClear", "",
    "UseItemSword"};

REGISTER_CONTROLLER(DetailWindowBottomQuestController);
REGISTER_CONTROLLER(DetailDoorQuestController);
REGISTER_CONTROLLER(DetailShelfDoorQuestController);
REQUIRE_NAMES(DetailWindowBottomQuestController, {"ButtonBatsu", "ButtonOK", "Panel1", "Panel2", "Panel3", "Panel4"});
REQUIRE_NAMES(DetailDoorQuestController, {"ButtonBatsu", "ButtonOK", "Panel1", "Panel2", "Panel3", "Panel4"});
REQUIRE_NAMES(DetailShelfDoorQuestController,
              {"ButtonBatsu", "ButtonOK", "Panel", "Panel1", "Panel2", "Panel3", "Panel4"});

namespace cycling {

int NextValue(const CyclingPanelRecord& r, int value) { return value > r.topValue ? r.startValue : value + 1; }

bool Matches(const CyclingPanelRecord& r, const std::array<int, 5>& answer) {
    for (int i = 0; i <= kPanels; ++i)
        if (r.correctAnswer[i] != answer[i]) return false;
    return true;
}

std::array<int, 5> StartAnswer(const CyclingPanelRecord& r) {
    return {0, r.startValue, r.startValue, r.startValue, r.startValue};
}

std::string PanelKey(const CyclingPanelRecord& r, int panel) { return UserData::Key(r.keyPrefix, panel); }

}  // namespace cycling

CyclingPanelLock::CyclingPanelLock(const CyclingPanelRecord& r)
    : ViewController(Kind::CloseUp, "", true), record(r), answer(cycling::StartAnswer(r)) {}

void CyclingPanelLock::BindTaps() {
    for (int i = 1; i <= cycling::kPanels; ++i)
        OnTap(UserData::Key("Panel", i), [this, i] { OnClickPanel(i); }, true);
    OnTap("ButtonOK", [this] { OnClickOK(); });
}

void CyclingPanelLock::ChangeImagesByFlag() {
    if (!record.boardFlag.empty() && UserData::GetFlag(record.boardFlag)) Named("Panel").SetActive(true);
}

void CyclingPanelLock::ShowPanel(int panel) {
    lockview::SetPicture(Named(UserData::Key("Panel", panel)), lockview::RoomAtlas(record.atlas),
                         UserData::Key(record.spritePrefix, answer[panel]));
}

void CyclingPanelLock::SetImage() {
    for (int i = 1; i <= cycling::kPanels; ++i) {
        int v = UserData::GetInt(cycling::PanelKey(record, i));
        if (v == 0) {
            v = record.startValue;
            UserData::SetInt(cycling::PanelKey(record, i), v);
        }
        answer[i] = v;
        ShowPanel(i);
    }
}

void CyclingPanelLock::OnClickPanel(int panelNumber) {
    if (UserData::GetFlag(record.clearFlag)) return;
    Sound::PlaySE("pyoko", 1);
    answer[panelNumber] = cycling::NextValue(record, answer[panelNumber]);
    UserData::SetInt(cycling::PanelKey(record, panelNumber), answer[panelNumber]);
    ShowPanel(panelNumber);
}

void CyclingPanelLock::OnClickOK() {
    if (!UserData::GetFlag(record.clearFlag)) {
        AnswerCheck();
        return;
    }
    gameManager->HideDetail();
    if (!record.reopenDetail.empty()) gameManager->ShowDetail(record.reopenDetail);
}

void CyclingPanelLock::AnswerCheck() {
    if (UserData::GetFlag(record.clearFlag)) return;
    if (!cycling::Matches(record, answer)) isEpual = false;
    AnswerJudge();
}

void CyclingPanelLock::AnswerJudge() {
    if (isEpual) {
        UserData::SetFlag(record.clearFlag, true);
        gameManager->ShowTapText("QuestClear");
        return;
    }
    gameManager->ShowTapText("QuestFailure");
    Reset();
}

void CyclingPanelLock::Reset() {
    answer = cycling::StartAnswer(record);
    for (int i = 1; i <= cycling::kPanels; ++i) {
        UserData::SetInt(cycling::PanelKey(record, i), record.startValue);
        ShowPanel(i);
    }
    isEpual = true;
}
