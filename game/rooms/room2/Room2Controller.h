#pragma once
// Room 2: the Japanese-style room with the white cat, whose flight opens the way into the attic.
#include "game/rooms/ViewController.h"

class Room2Controller : public ViewControllerOf<Room2Controller> {
public:
    static constexpr const char* kArrows = "R";
    static constexpr int kAttic = 8;
    Room2Controller() : ViewControllerOf(Room(kArrows)) {}

    void UseItemPropeller();
    void WhiteCatAnimation();
    void OnClickWindowTop();
    void AnimationChangeRoom();

protected:
    void BeforeActivation() override;
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;

private:
    // Both the opened window and the end of the flight lead to the attic; only the first one counts.
    void GoToAttic();
    void OpenCloseUp(const std::string& name);
    bool leavingForAttic_ = false;
};
