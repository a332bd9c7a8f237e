#pragma once
// Room 3: the hallway with the low shelf, the wall hole and the raccoon.
#include "game/rooms/ViewController.h"

class Room3Controller : public ViewControllerOf<Room3Controller> {
public:
    static constexpr const char* kArrows = "B";
    // Where the raccoon runs to as it leaves for the kitchen.
    static constexpr eng::Vec3 kRaccoonExit{120, -190, -4};
    Room3Controller() : ViewControllerOf(Room(kArrows)) {}

    void RaccoonMove();
    void GetItemRod();

protected:
    TapTable Taps() override;
    void StartAnimations() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;

private:
    void GoToRoom(int room);
};
