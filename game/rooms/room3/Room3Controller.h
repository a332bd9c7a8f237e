#pragma once
// Room 3: the hallway with the low shelf, the wall hole and the raccoon.
#include "engine/anim/Tween.h"
#include "game/rooms/ViewController.h"

class Room3Controller : public ViewControllerOf<Room3Controller> {
public:
    static constexpr const char* kArrows = "B";
    // Where the raccoon runs to as it leaves for the kitchen.
    static constexpr eng::Vec3 kRaccoonExit{120, -190, -4};
    Room3Controller() : ViewControllerOf(Kind::Room, kArrows, false) {}

    void ChangeImagesByFlag() override;
    void RaccoonMove();
    void GetItemRod();

protected:
    void BindTaps() override;
    void StartAnimations() override;

private:
    void GoToRoom(int room);
    eng::Sequence raccoonExit_;
};
