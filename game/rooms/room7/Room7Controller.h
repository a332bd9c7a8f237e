#pragma once
// Room 7: the bathroom with the bear. Tapping the bear opens a command window; fighting with the
// grilled fish selected hands it over (the bear leaves and the boss is free), fighting with
// anything else loses and leads through the video gate to the game-over screen.
#include <string>

#include "game/rooms/AnimationHooks.h"
#include "game/rooms/ViewController.h"

class Room7Controller : public ViewControllerOf<Room7Controller> {
public:
    static constexpr const char* kArrows = "B";
    Room7Controller() : ViewControllerOf(Room(kArrows)) {}

    void OnClickBear();
    void OnClickBear2();
    void ShowCommand();
    void HideCommand();
    void HideCommandAnimation();
    void OnClickButtonFight();
    void ChangeGameOverCommandText1();
    void ChangeGameOverCommandText2();
    void StartGameOverAnimation();
    void ChangeVictoryCommandText1();
    void ChangeVictoryCommandText2();
    void StartVictoryAnimation();
    void GetItemWood();
    void GetItemHairRestorer();

    // The command window's lines in the player's language.
    static std::string CommandText(const std::string& japanese);

    bool showCommand = false;

protected:
    void Prepare() override;
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;

private:
    void SetCommandText(const std::string& japanese);
    void StartBearClip(const std::string& trigger);
    // Once a fight command is taken the outcome is fixed until the room is left.
    bool fightDecided_ = false;
};

// The bear's clips ("Victory", "GameOver") call these at their marked moments.
class BearAnimationController : public AnimationHooks {
public:
    BearAnimationController();
    void StartAnimation();
    void EndAnimation();
    void ChangeSceneGameOver();
    void ChangeCommandText();
    void ChangeCommandTextGameOver();
    void HideCommand();
    void SetSoundStupid();
    void ShowText() {}
    void HideText() {}

private:
    Room7Controller* Room() const;
};
