#include "game/rooms/room3/Room3Controller.h"

#include "engine/core/Resources.h"
#include "game/rooms/Facing.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(Room3Controller);
REQUIRE_NAMES(Room3Controller, {"DoorLeftCollider", "DoorRightCollider", "Hole", "Shelf1Collider", "Shelf1", "Shelf2",
                                "Shelf3", "Raccoon", "Rod"});

void Room3Controller::BindTaps() {
    OnTap("DoorLeftCollider", [this] { GoToRoom(2); });
    OnTap("DoorRightCollider", [this] { GoToRoom(4); });
    OnTap("Hole", [this] {
        if (!UserData::isAnimation) gameManager->ShowDetail("WallHole");
    });
    OnTap("Shelf1Collider", [this] {
        if (UserData::isAnimation) return;
        gameManager->ShowDetail(UserData::GetFlag("RaccoonMove") ? "Otedama" : "LowShelf");
    });
    OnTap("Rod", [this] { GetItemRod(); });
}

void Room3Controller::StartAnimations() {
    if (UserData::GetFlag("OnClickTeaPot") && !UserData::GetFlag("RaccoonMove")) RaccoonMove();
}

void Room3Controller::ChangeImagesByFlag() {
    if (UserData::GetFlag("ShelfButtonQuestClear")) {
        Named("Shelf1").SetActive(false);
        Named("Shelf2").SetActive(true);
    }
    if (UserData::GetFlag("OnClickTeaPot")) {
        Named("Shelf2").SetActive(false);
        Named("Shelf3").SetActive(true);
        Named("Raccoon").SetActive(true);
        Named("Rod").SetActive(true);
    }
    if (UserData::GetFlag("RaccoonMove")) Named("Raccoon").SetActive(false);
    if (UserData::GetFlag("GetItemRod")) Named("Rod").SetActive(false);
}

void Room3Controller::GoToRoom(int room) {
    if (UserData::isAnimation) return;
    UserData::nowRoomNumber = room;
    gameManager->ChangeRoom(UserData::nowRoomNumber);
}

void Room3Controller::GetItemRod() {
    if (!PickUp(6, "GetItemRod", false)) return;
    ChangeImagesByFlag();
}

void Room3Controller::RaccoonMove() {
    eng::ObjRef raccoon = Named("Raccoon");
    // Bound to the room view: leaving the room cuts the exit, and it plays again next time.
    raccoonExit_ = eng::Sequence::Create(GetObject());
    raccoonExit_.SetDelay(1.0f);
    raccoonExit_.OnStart([] { UserData::isAnimation = true; });
    raccoonExit_.Append(facing::Turn(raccoon, 180, 0.2f));
    raccoonExit_.Append(eng::Tween::LocalMove(raccoon, kRaccoonExit, 1.0f));
    raccoonExit_.Join(eng::Tween::Fade(raccoon, 0, 0.2f).SetDelay(0.7f));
    raccoonExit_.OnComplete([] {
        UserData::isAnimation = false;
        UserData::SetFlag("RaccoonMove", true);
    });
}
