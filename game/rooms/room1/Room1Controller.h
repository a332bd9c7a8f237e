/*
 * Sets up room 1 with a dictionary of its own, and the shoes close-up, which adds no taps or rules
 * to the shared close button.
 */
#pragma once
// Room 1: the entrance, where every game starts and the escape door is.
#include "game/rooms/ViewController.h"

class Room1Controller : public ViewControllerOf<Room1Controller> {
public:
    // Handed to SetArrow on activation as the room's arrow code.
    static constexpr const char* kArrows = "B";
    Room1Controller() : ViewControllerOf(Room(kArrows, Keeps::OwnDictionary)) {}

    void GetItemHandkerchief();
    void UseItemHandkerchief();
    void GetItemWater();
    void OnClickEscapeDoor();
    void GameClear();

protected:
    TapTable Taps() override;
    void MoreNames(NameList& names) override;
};

class DetailShoesController : public ViewControllerOf<DetailShoesController> {
public:
    DetailShoesController() : ViewControllerOf(CloseUp()) {}
};
