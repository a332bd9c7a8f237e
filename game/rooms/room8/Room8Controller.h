#pragma once
// Room 8: the attic with the mouse. No arrows: the floor hole back to room 2 is the only way out,
// so nothing here may leave UserData::isAnimation set.
#include "engine/anim/Tween.h"
#include "game/rooms/ViewController.h"

class Room8Controller : public ViewControllerOf<Room8Controller> {
public:
    // Where the mouse offers the dish, and the stops of its hop there.
    static constexpr eng::Vec3 kMouseOffer{50, -210, -4};
    static constexpr eng::Vec3 kMouseHop{226, -65, -4};
    static constexpr eng::Vec3 kMouseLanding{226, -165, -4};

    Room8Controller() : ViewControllerOf(Room("N")) {}

    void OnClickShouji();
    void StillFadeOut();
    void UseItemGold();
    void MouseAnimation();
    void GetItemDish();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};
