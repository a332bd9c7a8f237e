#pragma once
// Room 1: the entrance, where every game starts and the escape door is.
#include "game/rooms/ViewController.h"

class Room1Controller : public ViewControllerOf<Room1Controller> {
public:
    static constexpr const char* kArrows = "B";
    Room1Controller();

    void GetItemHandkerchief();
    void UseItemHandkerchief();
    void GetItemWater();
    void OnClickEscapeDoor();
    void GameClear();

protected:
    void BindTaps() override;
    bool CallsChangeImagesOnActivation() const override { return false; }
};

class DetailShoesController : public ViewControllerOf<DetailShoesController> {
public:
    DetailShoesController() : ViewControllerOf(Kind::CloseUp, "", true) {}

protected:
    bool CallsChangeImagesOnActivation() const override { return false; }
};
