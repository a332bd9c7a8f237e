/*
 * Declares six close-up views that keep no data members of their own, just constants. Taps ties
 * named objects to the public methods, which use a held item or hand out a new one, and Rules,
 * where a class overrides it, turns saved flags into what is shown. Room2Controller has rules for
 * flags named after several of these methods, so progress made in a close-up also changes the
 * picture of the room.
 */
#pragma once
// The close-ups of room 2: the inkstone set, the doll, the hanging scroll and the alcove floor under
// it, the cabinet under the window and its dishes.
#include "game/rooms/ViewController.h"

class DetailBrushSetController : public ViewControllerOf<DetailBrushSetController> {
public:
    // The plain brush and the inked one have separate item numbers; 19 must stay equal to
    // kInkBrush in the hanging scroll's class.
    static constexpr int kBrush = 18, kInkBrush = 19;
    DetailBrushSetController() : ViewControllerOf(CloseUp()) {}
    void UseItemBrush();
    void GetItemInk();

protected:
    TapTable Taps() override;
    void MoreNames(NameList& names) override;
};

class DetailDollController : public ViewControllerOf<DetailDollController> {
public:
    // 16 is also the number Room4Controller passes to PickUp for the scissors, so the two must
    // change together.
    static constexpr int kHairTonic = 13, kScissors = 16, kHair = 17;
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
    static constexpr int kInkBrush = 19, kBall = 20;
    DetailHangingScrollController() : ViewControllerOf(CloseUp()) {}
    void UseItemInk();
    void ShowInkText();
    void GetItemBall();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

// Room2Controller's tap table has no entry that opens this view, unlike those for the doll, the
// scroll and the brush set.
class DetailFloorController : public ViewControllerOf<DetailFloorController> {
public:
    static constexpr int kCrowbar = 24, kGold = 25;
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
    static constexpr int kRamen = 5;
    DetailWindowBottomController() : ViewControllerOf(CloseUp()) {}
    void GetItemRamen();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

class DetailDishController : public ViewControllerOf<DetailDishController> {
public:
    static constexpr int kRedDish = 26;
    DetailDishController() : ViewControllerOf(CloseUp()) {}
    void UseItemDish();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};
