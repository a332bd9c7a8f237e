#pragma once
// Room 8's close-ups: the torn paper screen (its holes are the tool box's answer) and the chest of
// drawers whose locked drawer holds the crowbar.
#include "game/rooms/ViewController.h"

class DetailShoujiController : public ViewControllerOf<DetailShoujiController> {
public:
    DetailShoujiController() : ViewControllerOf(CloseUp()) {}
};

class DetailTansuController : public ViewControllerOf<DetailTansuController> {
public:
    DetailTansuController() : ViewControllerOf(CloseUp()) {}
    void UseItemKey();
    void GetItemBar();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};
