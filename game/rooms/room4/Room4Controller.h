#pragma once
// Room 4: the living room.
#include "game/rooms/ViewController.h"

class Room4Controller : public ViewControllerOf<Room4Controller> {
public:
    static constexpr const char* kArrows = "LR";
    Room4Controller() : ViewControllerOf(Room(kArrows)) {}
};
