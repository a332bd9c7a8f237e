#pragma once
// The close-ups of room 3: the low shelf with the kettle, the wall hole with the key, the bean bags.
#include "engine/anim/Tween.h"
#include "game/rooms/ViewController.h"

class DetailLowShelfController : public ViewControllerOf<DetailLowShelfController> {
public:
    static constexpr eng::Vec3 kDoorOpen{275, 0, -8};
    static constexpr float kSmokeScale = 120;
    DetailLowShelfController() : ViewControllerOf(Kind::CloseUp, "", true) {}

    void ChangeImagesByFlag() override;
    void LowShelfDoorOpen();
    void OnClickTeaPot();

protected:
    void BindTaps() override;
    void StartAnimations() override;
};

class DetailWallHoleController : public ViewControllerOf<DetailWallHoleController> {
public:
    DetailWallHoleController() : ViewControllerOf(Kind::CloseUp, "", true) {}

    void ChangeImagesByFlag() override;
    void UseItemMagnet();
    void MagnetAnimation();
    void GetItemKey();

protected:
    void BindTaps() override;
};

class DetailOtedamaController : public ViewControllerOf<DetailOtedamaController> {
public:
    DetailOtedamaController() : ViewControllerOf(Kind::CloseUp, "", true) {}

protected:
    bool CallsChangeImagesOnActivation() const override { return false; }
};
