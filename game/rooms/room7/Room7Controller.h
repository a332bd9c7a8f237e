#pragma once
// Room 7: the bathroom with the bear.
#include "game/rooms/ViewController.h"

class Room7Controller : public ViewControllerOf<Room7Controller> {
public:
    static constexpr const char* kArrows = "B";
    Room7Controller() : ViewControllerOf(Room(kArrows)) {}
};
