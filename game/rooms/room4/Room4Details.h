/*
 * Declares the armour, its enlarged shine and the hearth as close-ups. Each item step is split
 * into a method that checks and saves and one that animates, and the second is meant to be reached
 * through the first.
 */
#pragma once
// The close-ups of room 4: the armour and its glowing breastplate, the hearth.
#include "game/rooms/ViewController.h"

class DetailArmorController : public ViewControllerOf<DetailArmorController> {
public:
    DetailArmorController() : ViewControllerOf(CloseUp()) {}
    void UseItemSword();
    void ArmorAnimation();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

// Opened by tapping the shine on the armour; it adds no taps or rules.
class DetailArmorShineController : public ViewControllerOf<DetailArmorShineController> {
public:
    DetailArmorShineController() : ViewControllerOf(CloseUp()) {}
};

class DetailFireplaceController : public ViewControllerOf<DetailFireplaceController> {
public:
    DetailFireplaceController() : ViewControllerOf(CloseUp()) {}
    void GetItemButtonAsh();
    void UseItemFire();
    void GrilledFishAnimation();
    void ShowAfterText();
    void GetItemGrilledFish();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};
