/*
 * Declares the garden room and the hook receiver for its goldfish clip. The room starts the clip
 * through the receiver, and the receiver finds the room again through its parent object to refresh
 * it at the end.
 */
#pragma once
// Room 6: the garden with the goldfish and the shrine.
#include "engine/anim/Animator.h"
#include "game/rooms/AnimationHooks.h"
#include "game/rooms/ViewController.h"

class Room6Controller : public ViewControllerOf<Room6Controller> {
public:
    // Taps, rules and the sickle's removal all loop from 1 to this number.
    static constexpr int kGrassClumps = 4;
    Room6Controller() : ViewControllerOf(Room("B")) {}

    void GetItemSickle();
    void GetItemSword();
    void GetItemFire();
    void UseItemSickle(int grassNumber);
    void UseItemFishbowl();
    void GodAnimation();
    void OnClickGod();

    // Set in Prepare; may be null, so test it before use.
    eng::Animator* goldfishAnimator = nullptr;

protected:
    void Prepare() override;
    TapTable Taps() override;
    void StartAnimations() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};

// The goldfish's clip calls these at its marked moments.
class GoldfishAnimationController : public AnimationHooks {
public:
    GoldfishAnimationController();
    void StartAnimation();
    void EndAnimation();
    void ShowText() {}
    void HideText() {}

private:
    Room6Controller* Room() const;
};
