#include "game/rooms/room1/Room1Controller.h"

#include "engine/core/Resources.h"
#include "game/core/UserData.h"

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
    GameClear();
}

void Room1Controller::GameClear() { ChangeScene("MangaScene"); }
