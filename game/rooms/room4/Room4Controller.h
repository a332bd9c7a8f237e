#pragma once
// Room 4: the living room, the hub of the second half: armour, hearth, cupboard, box and the door
// to the garden.
#include "game/rooms/ViewController.h"

class Room4Controller : public ViewControllerOf<Room4Controller> {
public:
    static constexpr const char* kArrows = "LR";
    // The opened cupboard door, in the units of its parent (one door's width to the right).
    static constexpr float kShelfDoorOpenX = 0.7f;
    Room4Controller() : ViewControllerOf(Room(kArrows)) {}

    void GetItemFishbowl();
    void GetItemScissors();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};
