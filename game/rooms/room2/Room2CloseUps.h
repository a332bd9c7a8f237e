#pragma once
// The close-ups of room 2: the inkstone set, the doll, the hanging scroll and the alcove floor under
// it, the cabinet under the window and its dishes.
#include "game/rooms/ViewController.h"

class DetailBrushSetController : public ViewControllerOf<DetailBrushSetController> {
public:
    static constexpr int kBrush = 18, kInkBrush = 19;
    DetailBrushSetController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void UseItemBrush();
    void GetItemInk();

protected:
    void BindTaps() override;
    bool CallsChangeImagesOnActivation() const override { return false; }
};

class DetailDollController : public ViewControllerOf<DetailDollController> {
public:
    static constexpr int kHairTonic = 13, kScissors = 16, kHair = 17;
    static constexpr float kCutDelay = 1.0f;
    DetailDollController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void UseItemHairTonic();
    void UseItemScissors();
    void GetItemHair();

protected:
    void BindTaps() override;
};

class DetailHangingScrollController : public ViewControllerOf<DetailHangingScrollController> {
public:
    static constexpr int kInkBrush = 19, kBall = 20;
    DetailHangingScrollController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void UseItemInk();
    void ShowInkText();
    void GetItemBall();

protected:
    void BindTaps() override;
};

class DetailFloorController : public ViewControllerOf<DetailFloorController> {
public:
    static constexpr int kCrowbar = 24, kGold = 25;
    DetailFloorController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void UseItemBar();
    void GetItemGold();

protected:
    void BindTaps() override;
};

class DetailWindowBottomController : public ViewControllerOf<DetailWindowBottomController> {
public:
    static constexpr int kRamen = 5;
    DetailWindowBottomController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void GetItemRamen();

protected:
    void BindTaps() override;
};

class DetailDishController : public ViewControllerOf<DetailDishController> {
public:
    static constexpr int kRedDish = 26;
    DetailDishController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void UseItemDish();

protected:
    void BindTaps() override;
};
