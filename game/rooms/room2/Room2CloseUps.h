/*
 * Declares six close-up controllers, which share one pattern. Each passes its own type to
 * ViewControllerOf and hands CloseUp() to the base constructor, and its Taps table ties tapped
 * objects to handlers. The public UseItem and GetItem methods are the steps of the puzzle: the
 * former spend or apply an item, the latter pick one up. FlagRules then turn saved flags into what
 * is shown, so that a close-up opened again looks as it was left.
 */
#pragma once
// The close-ups of room 2: the inkstone set, the doll, the hanging scroll and the alcove floor under
// it, the cabinet under the window and its dishes.
#include "game/rooms/ViewController.h"

// The one close-up here that does not override Rules, so it adds no flag-driven picture changes of
// its own.
class DetailBrushSetController : public ViewControllerOf<DetailBrushSetController> {
public:
    DetailBrushSetController() : ViewControllerOf(CloseUp()) {}
    void UseItemBrush();
    void GetItemInk();

protected:
    TapTable Taps() override;
    void MoreNames(NameList& names) override;
};

// Two items are used here, the tonic and the scissors, and the hair is the item gained.
class DetailDollController : public ViewControllerOf<DetailDollController> {
public:
    static constexpr float kCutDelay = 1.0f;
    DetailDollController() : ViewControllerOf(CloseUp()) {}
    void UseItemHairTonic();
    void UseItemScissors();
    void GetItemHair();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

class DetailHangingScrollController : public ViewControllerOf<DetailHangingScrollController> {
public:
    DetailHangingScrollController() : ViewControllerOf(CloseUp()) {}
    void UseItemInk();
    void ShowInkText();
    void GetItemBall();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

class DetailFloorController : public ViewControllerOf<DetailFloorController> {
public:
    DetailFloorController() : ViewControllerOf(CloseUp()) {}
    void UseItemBar();
    void GetItemGold();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

class DetailWindowBottomController : public ViewControllerOf<DetailWindowBottomController> {
public:
    DetailWindowBottomController() : ViewControllerOf(CloseUp()) {}
    void GetItemRamen();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

class DetailDishController : public ViewControllerOf<DetailDishController> {
public:
    DetailDishController() : ViewControllerOf(CloseUp()) {}
    void UseItemDish();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};
