#pragma once
// The close-ups of room 4: the armour and its glowing breastplate, the hearth.
#include "game/rooms/ViewController.h"

class DetailArmorController : public ViewControllerOf<DetailArmorController> {
public:
    DetailArmorController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void UseItemSword();
    void ArmorAnimation();

protected:
    void BindTaps() override;
};

class DetailArmorShineController : public ViewControllerOf<DetailArmorShineController> {
public:
    DetailArmorShineController() : ViewControllerOf(Kind::CloseUp, "", true) {}

protected:
    bool CallsChangeImagesOnActivation() const override { return false; }
};

class DetailFireplaceController : public ViewControllerOf<DetailFireplaceController> {
public:
    DetailFireplaceController() : ViewControllerOf(Kind::CloseUp, "", true) {}
    void ChangeImagesByFlag() override;
    void GetItemButtonAsh();
    void UseItemFire();
    void GrilledFishAnimation();
    void ShowAfterText();
    void GetItemGrilledFish();

protected:
    void BindTaps() override;
};
