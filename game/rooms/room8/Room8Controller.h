#pragma once
// Room 8: the attic with the mouse. No arrows: the floor hole back to room 2 is the only way out,
// so nothing here may leave UserData::isAnimation set.
#include "engine/anim/Tween.h"
#include "game/rooms/ViewController.h"

class Room8Controller : public ViewControllerOf<Room8Controller> {
public:
    static constexpr const char* kArrows = "N";
    // Where the mouse offers the dish, and the stops of its hop there.
    static constexpr eng::Vec3 kMouseOffer{50, -210, -4};
    static constexpr eng::Vec3 kMouseHop{226, -65, -4};
    static constexpr eng::Vec3 kMouseLanding{226, -165, -4};

    Room8Controller() : ViewControllerOf(Kind::Room, kArrows, false) {}

    void ChangeImagesByFlag() override;
    void OnClickShouji();
    void StillFadeOut();
    void UseItemGold();
    void MouseAnimation();
    void GetItemDish();

protected:
    void BindTaps() override;
    void OnDestroy() override;

private:
    // Runs animation with isAnimation set until every such animation of this view has ended.
    void PlayBlocking(eng::Tween animation, std::function<void()> onDone);
    int blocking_ = 0;
};
