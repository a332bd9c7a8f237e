#pragma once
// Room 2: the Japanese-style room with the white cat.
#include "game/rooms/ViewController.h"

class Room2Controller : public ViewControllerOf<Room2Controller> {
public:
    static constexpr const char* kArrows = "R";
    Room2Controller() : ViewControllerOf(Room(kArrows)) {}
};
