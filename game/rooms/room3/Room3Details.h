/*
 * Declares three close-ups, two of which have taps and flag rules while the third just shows a
 * picture. Views with blocking animations restrict their close button meanwhile, so a sequence is
 * not cut off by closing.
 */
#pragma once
// The close-ups of room 3: the low shelf with the kettle, the wall hole with the key, the bean bags.
#include "game/rooms/ViewController.h"

class DetailLowShelfController : public ViewControllerOf<DetailLowShelfController> {
public:
    // The flag rule uses all three values; the slide in LowShelfDoorOpen takes x and y and keeps
    // the door's own z.
    static constexpr eng::Vec3 kDoorOpen{275, 0, -8};
    // Shared by the growing smoke and the rule that restores it, so both end at one size.
    static constexpr float kSmokeScale = 120;
    DetailLowShelfController() : ViewControllerOf(CloseUp(CloseButton::NotWhileAnimating)) {}

    void LowShelfDoorOpen();
    void OnClickTeaPot();

protected:
    TapTable Taps() override;
    void StartAnimations() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

class DetailWallHoleController : public ViewControllerOf<DetailWallHoleController> {
public:
    DetailWallHoleController() : ViewControllerOf(CloseUp(CloseButton::NotWhileAnimating)) {}

    void UseItemMagnet();
    void MagnetAnimation();
    void GetItemKey();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

class DetailOtedamaController : public ViewControllerOf<DetailOtedamaController> {
public:
    DetailOtedamaController() : ViewControllerOf(CloseUp()) {}
};
