#pragma once
// Room 5: the kitchen, where the raccoon walks until the baited wok catches it.
#include "engine/anim/Tween.h"
#include "game/rooms/ViewController.h"

class Room5Controller : public ViewControllerOf<Room5Controller> {
public:
    static constexpr const char* kArrows = "L";
    static constexpr int kWalkRounds = 10;
    Room5Controller() : ViewControllerOf(Room(kArrows)) {}

    void UseItemRod();
    void UseItemRamen();
    void RaccoonWalking();
    void RaccoonRanning();
    void OnClickTrap();
    void GetItemLeaf();

    // Built paused on every activation; they die with the view.
    eng::Sequence walkingSeq, ranningLeftSeq, ranningRightSeq, caughtSeq;

protected:
    TapTable Taps() override;
    void StartAnimations() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;

private:
    void BuildSequences();
    eng::Sequence Dash(eng::Vec3 to, float facingAtEnd);
};

// The mark inside the wok: a picture to look at.
class DetailSaucepanController : public ViewControllerOf<DetailSaucepanController> {
public:
    DetailSaucepanController() : ViewControllerOf(CloseUp()) {}
};
