#include "game/puzzles/DetailToolBoxController.h"

#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(DetailToolBoxController);
REQUIRE_NAMES(DetailToolBoxController,
              {"ButtonBatsu", "ClearCollider", "CloseBase", "Magnet", "Panel1", "Panel2", "Panel3", "Panel4", "Panel5",
               "Panel6", "Panel7", "Panel8", "Panel9", "Panel10", "Panel11", "Panel12", "Panel13", "Panel14",
               "Panel15", "Panel16"});

namespace {
const char* const kPanelOff = "DetailToolBox_Panel1";
const char* const kPanelOn = "DetailToolBox_Panel2";
std::string PanelName(int i) { return UserData::Key("Panel", i); }
}  // namespace

void DetailToolBoxController::BindTaps() {
    OnTap("ClearCollider", [this] { OnClickToolBox(); });
    OnTap("Magnet", [this] { GetItemMagnet(); });
    for (int i = 1; i <= kPanels; ++i) OnTap(PanelName(i), [this, i] { OnClickPanel(i); }, true);
}

void DetailToolBoxController::StartAnimations() {
    // A solved box is shown open, even if its lid was never tapped.
    if (UserData::GetFlag("ToolBoxQuestClear")) UserData::SetFlag("OnClickToolBox", true);
    SetImage();
}

void DetailToolBoxController::SetImage() {
    for (int i = 1; i <= kPanels; ++i) {
        answer[i] = UserData::GetQuestAnswer("StandQuestAnswer", i) == 1;  // a flag: only 1 is on
        ShowPanel(i);
    }
}

void DetailToolBoxController::ShowPanel(int number) {
    auto* sprite = Named(PanelName(number)).Component<eng::Sprite>();
    if (sprite && GameManager::atlasSprite3)
        sprite->SetSprite(GameManager::atlasSprite3->GetSprite(answer[number] ? kPanelOn : kPanelOff));
}

void DetailToolBoxController::ChangeImagesByFlag() {
    if (UserData::GetFlag("ToolBoxQuestClear")) Named("ClearCollider").SetActive(true);
    if (UserData::GetFlag("OnClickToolBox")) {
        Named("CloseBase").SetActive(false);
        Named("Magnet").SetActive(true);
    }
    if (UserData::GetFlag("GetItemMagnet")) Named("Magnet").SetActive(false);
}

void DetailToolBoxController::OnClickPanel(int buttonNumber) {
    Sound::PlaySE("pyoko", 1);
    answer[buttonNumber] = !answer[buttonNumber];
    ShowPanel(buttonNumber);
    UserData::SetQuestAnswer("StandQuestAnswer", buttonNumber, answer[buttonNumber]);
    AnswerCheck();
}

void DetailToolBoxController::AnswerCheck() {
    for (int i = 0; i <= kPanels; ++i) {
        if (correctAnswer[i] != answer[i]) {
            isEpual = true;
            return;
        }
    }
    UserData::SetFlag("ToolBoxQuestClear", true);
    gameManager->ShowTapText("QuestClear");
    ChangeImagesByFlag();
}

void DetailToolBoxController::OnClickToolBox() {
    UserData::SetFlag("OnClickToolBox", true);
    ChangeImagesByFlag();
}

void DetailToolBoxController::GetItemMagnet() {
    if (PickUp(kMagnet, "GetItemMagnet", false)) ChangeImagesByFlag();
}
