#pragma once
// Room 6's close-ups: the glass of water (the leaf's drift is the wooden box's clue) and the shrine.
#include "engine/anim/Tween.h"
#include "game/rooms/ViewController.h"

class DetailGlassController : public ViewControllerOf<DetailGlassController> {
public:
    DetailGlassController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void UseItemLeaf();
    void LeafMove();

protected:
    void BindTaps() override;
    void StartAnimations() override;
    bool CallsChangeImagesOnActivation() const override { return false; }
};

class DetailTempleController : public ViewControllerOf<DetailTempleController> {
public:
    DetailTempleController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void TempleDoorOpen();
    void UseItemBall();
    void ShowShine();

protected:
    void BindTaps() override;
};
