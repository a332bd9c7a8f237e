#pragma once
// Room 6's close-ups: the glass of water (the leaf's drift is the wooden box's clue) and the shrine.
#include "engine/anim/Tween.h"
#include "game/rooms/ViewController.h"

class DetailGlassController : public ViewControllerOf<DetailGlassController> {
public:
    DetailGlassController() : ViewControllerOf(CloseUp()) {}
    void UseItemLeaf();
    void LeafMove();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void AfterChangeImages() override;
    void MoreNames(NameList& names) override;
};

class DetailTempleController : public ViewControllerOf<DetailTempleController> {
public:
    DetailTempleController() : ViewControllerOf(CloseUp(CloseButton::NotWhileAnimating)) {}
    void TempleDoorOpen();
    void UseItemBall();
    void ShowShine();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};
