#pragma once
// Room 5: the kitchen with the trap.
#include "game/rooms/ViewController.h"

class Room5Controller : public ViewControllerOf<Room5Controller> {
public:
    static constexpr const char* kArrows = "L";
    Room5Controller() : ViewControllerOf(Room(kArrows)) {}
};
