#pragma once
// Room 8's close-ups: the torn paper screen (its holes are the tool box's answer) and the chest of
// drawers whose locked drawer holds the crowbar.
#include "game/rooms/ViewController.h"

class DetailShoujiController : public ViewControllerOf<DetailShoujiController> {
public:
    DetailShoujiController() : ViewControllerOf(Kind::CloseUp, "", true) {}

protected:
    bool CallsChangeImagesOnActivation() const override { return false; }
};

class DetailTansuController : public ViewControllerOf<DetailTansuController> {
public:
    DetailTansuController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void UseItemKey();
    void GetItemBar();

protected:
    void BindTaps() override;
};
