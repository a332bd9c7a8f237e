/*
 * Flips panels on a lid until their pattern matches, then moves the box on by flags. OnClickPanel
 * updates answer, the picture and the store before AnswerCheck compares the whole pattern. A match
 * sets the clear flag, whose rule shows ClearCollider; tapping that sets the flag that uncovers
 * the magnet. ChangeImagesByFlag has to come after each of these flag changes, because the rules
 * go by the flags.
 */
#include "game/puzzles/DetailToolBoxController.h"

#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(DetailToolBoxController);

namespace {
const char* const kPanelKey = "StandQuestAnswer";
const char* const kPanelOff = "DetailToolBox_Panel1";
const char* const kPanelOn = "DetailToolBox_Panel2";
// Taps and ShowPanel both take the name from here, so the object that is tapped is also the one
// repainted.
std::string PanelName(int i) { return UserData::Key("Panel", i); }
}  // namespace

TapTable DetailToolBoxController::Taps() {
    TapTable taps{
        {"ClearCollider", [this] { OnClickToolBox(); }},
        {"Magnet", [this] { GetItemMagnet(); }},
    };
    for (int i = 1; i <= kPanels; ++i) taps.push_back({PanelName(i), [this, i] { OnClickPanel(i); }, {.chain = true}});
    return taps;
}

FlagRules DetailToolBoxController::Rules() {
    return {
        When("ToolBoxQuestClear").Show("ClearCollider"),
        When("OnClickToolBox").Hide("CloseBase").Show("Magnet"),
        When("GetItemMagnet").Hide("Magnet"),
    };
}

void DetailToolBoxController::MoreNames(NameList& names) {
    names.Sprites(SharedAtlasPath(SharedAtlas::Room3), {kPanelOff, kPanelOn})
        .TapTexts({"QuestClear", "GetItemMagnet"})
        .Clips({"pyoko"});
}

void DetailToolBoxController::StartAnimations() {
    // A solved box is shown open, even if its lid was never tapped.
    if (UserData::GetFlag("ToolBoxQuestClear")) UserData::SetFlag("OnClickToolBox", true);
    SetImage();
}

void DetailToolBoxController::SetImage() {
    for (int i = 1; i <= kPanels; ++i) {
        // Only a stored 1 means on and any other value reads as off, which fits the 1 and 0 that
        // OnClickPanel writes.
        answer[i] = UserData::GetQuestAnswer(kPanelKey, i) == 1;
        ShowPanel(i);
    }
}

void DetailToolBoxController::ShowPanel(int number) {
    SetSprite(PanelName(number), SharedAtlas::Room3, answer[number] ? kPanelOn : kPanelOff, SpriteSize::Keep);
}

void DetailToolBoxController::OnClickPanel(int buttonNumber) {
    Sound::PlaySE("pyoko", 1);
    answer[buttonNumber] = !answer[buttonNumber];
    ShowPanel(buttonNumber);
    UserData::SetQuestAnswer(kPanelKey, buttonNumber, answer[buttonNumber] ? 1 : 0);
    AnswerCheck();
}

void DetailToolBoxController::AnswerCheck() {
    // The pattern matches with just panels 1, 4, 6, 11, 13 and 16 on; one panel too many fails
    // like one missing. Index 0 is false on both sides, so it does not stop the loop.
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
    if (PickUp(item::kMagnet, "GetItemMagnet", false)) ChangeImagesByFlag();
}
