#pragma once
// Room 3: the hallway with the raccoon.
#include "game/rooms/ViewController.h"

class Room3Controller : public ViewControllerOf<Room3Controller> {
public:
    static constexpr const char* kArrows = "B";
    Room3Controller() : ViewControllerOf(Room(kArrows)) {}
};
