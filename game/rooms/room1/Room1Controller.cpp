#include "game/rooms/room1/Room1Controller.h"

#include "engine/core/Resources.h"
#include "engine/anim/Tween.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(Room1Controller);
REGISTER_CONTROLLER(DetailShoesController);
REQUIRE_NAMES(Room1Controller, {"Shoes", "Coat", "Vase", "DoorRight"});
REQUIRE_NAMES(DetailShoesController, {"ButtonBatsu"});

Room1Controller::Room1Controller() : ViewControllerOf(Kind::Room, kArrows, true) {}

void Room1Controller::BindTaps() {
    OnTap("Shoes", [this] { gameManager->ShowDetail("Shoes"); });
    OnTap("Coat", [this] { GetItemHandkerchief(); });
    OnTap("Vase", [this] { UseItemHandkerchief(); });
    OnTap("DoorRight", [this] { OnClickEscapeDoor(); });
}

void Room1Controller::GetItemHandkerchief() { PickUp(1, "GetItemHandkerchief"); }

void Room1Controller::UseItemHandkerchief() {
    if (!UseSelected(1, "UseItemHandkerchief")) return;
    GetItemWater();
}

void Room1Controller::GetItemWater() { PickUp(2, "GetItemWater", false); }

void Room1Controller::OnClickEscapeDoor() {
    if (!UserData::GetFlag("GetItemBag")) {
        gameManager->ShowTapText("GetItemBagBefore");
        return;
    }
    UserData::SetFlag("GameClear", true);
    // Nothing else may start between the door's tap and the ending.
    UserData::isAnimation = true;
    eng::Tween::LocalMove(Named("DoorRight"), {-180, 0, -6}, 0.5f);
    Sound::PlaySE("slidingdoor-open", 1);
    Invoke([this] { GameClear(); }, 1.0f);
}

void Room1Controller::GameClear() { ChangeScene("MangaScene"); }
