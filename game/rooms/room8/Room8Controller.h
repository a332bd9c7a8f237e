#pragma once
// Room 8: the attic with the mouse.
#include "game/rooms/ViewController.h"

class Room8Controller : public ViewControllerOf<Room8Controller> {
public:
    static constexpr const char* kArrows = "N";
    Room8Controller() : ViewControllerOf(Room(kArrows)) {}
};
