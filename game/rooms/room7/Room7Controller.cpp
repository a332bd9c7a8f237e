/*
 * Plays the bear encounter as a small state machine around a command window. Tapping the bear
 * opens the window, and the fight button settles the outcome by the selected item, shows a line,
 * and starts the matching clip a second later. The clip's events come back through
 * BearAnimationController, which finds the room through its parent object and changes the line,
 * closes the window or ends the fight. The UseItemFish and BattleEnd flags carry a won fight
 * across visits, while showCommand and fightDecided_ last for one encounter.
 */
#include "game/rooms/room7/Room7Controller.h"

#include "engine/core/Resources.h"
#include "game/framework/Language.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(Room7Controller);
REGISTER_COMPONENT(BearAnimationController);

namespace {
constexpr const char* kBearAppears = "クマが現れた！！";
constexpr const char* kFishGiven = "クマに魚を渡した";
constexpr const char* kBearLeaves = "クマは満足して帰って行った！";
constexpr const char* kTriedFighting = "クマと戦ってみた";
constexpr const char* kCouldNeverWin = "勝てるはずがなかった・・・";
}  // namespace

// The Japanese line doubles as the lookup key, which is why callers pass the constants above. A
// line without an entry in the table comes back unchanged instead of empty.
std::string Room7Controller::CommandText(const std::string& japanese) {
    if (IsJapanese()) return japanese;
    static const std::pair<const char*, const char*> kEnglish[] = {
        {kBearAppears, "A bear appeared!"},
        {kFishGiven, "You handed the fish to the bear."},
        {kBearLeaves, "The bear went home satisfied!"},
        {kTriedFighting, "You tried to fight the bear."},
        {kCouldNeverWin, "There was no way to win..."},
    };
    for (auto& [ja, en] : kEnglish)
        if (japanese == ja) return en;
    return japanese;
}

void Room7Controller::Prepare() {
    // Both window states start afresh, so a fight broken off on an earlier visit cannot block the
    // buttons.
    showCommand = false;
    fightDecided_ = false;
    if (UserData::GetFlag("UseItemFish") && !UserData::GetFlag("BattleEnd")) {
        // The fish was handed over but the bear's exit was cut off: the fight is won all the same.
        UserData::SetFlag("BattleEnd", true);
        if (auto* a = Named("BearAnimation").Component<eng::Animator>()) a->SetEnabled(false);
    }
}

TapTable Room7Controller::Taps() {
    return {
        {"Bear1", [this] { OnClickBear(); }},
        {"Bear2", [this] { OnClickBear2(); }},
        {"ButtonFight", [this] { OnClickButtonFight(); }, {.waitsForAnimation = true}},
        {"ButtonEscape", [this] { HideCommand(); }, {.waitsForAnimation = true}},
        {"Wood", [this] { GetItemWood(); }},
        {"Boss2", [this] { GetItemHairRestorer(); }},
        {"Boss1", [this] { gameManager->ShowTapText("OnClickBoss"); }},
    };
}

// BattleEnd alone removes the bear, its clip and the window, and swaps Boss1 for Boss2, whose tap
// gives the hair restorer.
FlagRules Room7Controller::Rules() {
    return {
        When("GetItemWood").Hide("Wood"),
        When("BattleEnd").Hide("Command", "Bear1", "BearAnimation", "Boss1").Show("Boss2"),
    };
}

void Room7Controller::MoreNames(NameList& names) {
    names.Objects({"Text"}).TapTexts({"OnClickBoss", "GetItemHairRestorer", "GetItemWood"}).Clips({"punch", "stupid"});
}

// The standing bear gives way to the animated one, whose object also carries the clips.
// HideCommand swaps them back.
void Room7Controller::OnClickBear() {
    Named("Bear1").SetActive(false);
    Named("BearAnimation").SetActive(true);
    ShowCommand();
}

void Room7Controller::OnClickBear2() {
    // Handing the fish over is the fight command; once a command was taken there is nothing to give.
    if (showCommand && !fightDecided_ && UserData::selectedItem == item::kGrilledFish) OnClickButtonFight();
}

void Room7Controller::ShowCommand() {
    showCommand = true;
    // Opening the window starts a new round: the decision is cleared and both buttons return,
    // since OnClickButtonFight hides them.
    fightDecided_ = false;
    SetCommandText(kBearAppears);
    Named("ButtonFight").SetActive(true);
    Named("ButtonEscape").SetActive(true);
    Named("Command").SetActive(true);
    gameManager->SetArrow("N");
}

// Serves both the escape button and the end of the victory clip. It brings the standing bear back,
// so after a victory the BattleEnd rule has to hide it again.
void Room7Controller::HideCommand() {
    Named("Command").SetActive(false);
    Named("Bear1").SetActive(true);
    Named("BearAnimation").SetActive(false);
    showCommand = false;
    gameManager->SetArrow("B");
}

// Closes just the window. The animated bear and the arrows stay as they are because the clip is
// still running.
void Room7Controller::HideCommandAnimation() {
    Named("Command").SetActive(false);
    showCommand = false;
}

// Settles the fight once. With the grilled fish selected, the fish is used up, UseItemFish is
// saved and the "Victory" clip follows; with any other item, or none, the "GameOver" clip follows.
void Room7Controller::OnClickButtonFight() {
    if (fightDecided_) return;
    // Set before anything else, so a second tap, or a tap on Bear2 during the one-second wait,
    // cannot start another outcome.
    fightDecided_ = true;
    Named("ButtonFight").SetActive(false);
    Named("ButtonEscape").SetActive(false);
    if (UserData::selectedItem == item::kGrilledFish) {
        gameManager->UseItem(false);
        ChangeVictoryCommandText1();
    } else {
        ChangeGameOverCommandText1();
    }
    Sound::PlaySE("punch", 1);
}

void Room7Controller::ChangeVictoryCommandText1() {
    // Saved before the clip starts, because the fish is already gone from the bag. If the player
    // leaves before the clip ends, Prepare sees this flag without BattleEnd and completes the win.
    UserData::SetFlag("UseItemFish", true);
    SetCommandText(kFishGiven);
    Invoke([this] { StartVictoryAnimation(); }, 1.0f);
}

void Room7Controller::ChangeVictoryCommandText2() { SetCommandText(kBearLeaves); }

void Room7Controller::StartVictoryAnimation() { StartBearClip("Victory"); }

void Room7Controller::ChangeGameOverCommandText1() {
    SetCommandText(kTriedFighting);
    // The line stays up for 1 second before the clip. No flag is written on this path, so Prepare
    // has nothing to complete after a lost fight.
    Invoke([this] { StartGameOverAnimation(); }, 1.0f);
}

void Room7Controller::ChangeGameOverCommandText2() { SetCommandText(kCouldNeverWin); }

void Room7Controller::StartGameOverAnimation() { StartBearClip("GameOver"); }

// The trigger must be one that the BearAnimationController constructor names. Without that
// component on the object, no clip starts.
void Room7Controller::StartBearClip(const std::string& trigger) {
    if (auto* hooks = Named("BearAnimation").Component<BearAnimationController>()) hooks->Play(trigger);
}

void Room7Controller::SetCommandText(const std::string& japanese) {
    eng::SetText(Named("Text"), CommandText(japanese));
}

void Room7Controller::GetItemWood() {
    if (PickUp(item::kBambooStick, "GetItemWood", false)) ChangeImagesByFlag();
}

void Room7Controller::GetItemHairRestorer() {
    if (PickUp(item::kHairTonic, "GetItemHairRestorer")) ChangeImagesByFlag();
}

// --- the bear's clips ---

BearAnimationController::BearAnimationController() {
    Hooks(this, {
                    {"StartAnimation", &BearAnimationController::StartAnimation},
                    {"EndAnimation", &BearAnimationController::EndAnimation},
                    {"ChangeSceneGameOver", &BearAnimationController::ChangeSceneGameOver},
                    {"ChangeCommandText", &BearAnimationController::ChangeCommandText},
                    {"ChangeCommandTextGameOver", &BearAnimationController::ChangeCommandTextGameOver},
                    {"HideCommand", &BearAnimationController::HideCommand},
                    {"SetSoundStupid", &BearAnimationController::SetSoundStupid},
                    {"ShowText", &BearAnimationController::ShowText},
                    {"HideText", &BearAnimationController::HideText},
                });
    // The two clips finish differently: "Victory" ends the fight inside the room, while "GameOver"
    // leaves the room.
    FinishedBy("Victory", "BearVictory", "EndAnimation");
    FinishedBy("GameOver", "BearGameOver", "ChangeSceneGameOver");
}

// Expects the room's controller on the direct parent and returns null if it is not there, so
// callers check before use.
Room7Controller* BearAnimationController::Room() const {
    eng::Object* parent = GetObject() ? GetObject()->Parent() : nullptr;
    return parent ? parent->GetComponent<Room7Controller>() : nullptr;
}

void BearAnimationController::StartAnimation() { UserData::isAnimation.Hold(this); }

void BearAnimationController::EndAnimation() {
    // Released before the room is looked up, so the game is let go even when no room is found.
    UserData::isAnimation.Release(this);
    Room7Controller* room = Room();
    if (!room) return;
    // Order matters here: HideCommand switches Bear1 on, and the refresh with BattleEnd set hides
    // it. The other way round, the beaten bear would stand in the room again.
    room->HideCommand();
    UserData::SetFlag("BattleEnd", true);
    room->ChangeImagesByFlag();
}

void BearAnimationController::ChangeSceneGameOver() { LeaveForTheVideoGate(); }

// Called by the clip while it plays, to change the line in the open window to the bear's
// departure.
void BearAnimationController::ChangeCommandText() {
    if (auto* room = Room()) room->ChangeVictoryCommandText2();
}

void BearAnimationController::ChangeCommandTextGameOver() {
    if (auto* room = Room()) room->ChangeGameOverCommandText2();
}

void BearAnimationController::HideCommand() {
    if (auto* room = Room()) room->HideCommandAnimation();
}

void BearAnimationController::SetSoundStupid() { Sound::PlaySE("stupid", 1); }
