#pragma once
// Room 6: the garden with the goldfish and the shrine.
#include "game/rooms/ViewController.h"

class Room6Controller : public ViewControllerOf<Room6Controller> {
public:
    static constexpr const char* kArrows = "B";
    Room6Controller() : ViewControllerOf(Room(kArrows)) {}
};
