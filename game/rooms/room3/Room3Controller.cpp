#include "game/rooms/room3/Room3Controller.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/rooms/Facing.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(Room3Controller);

TapTable Room3Controller::Taps() {
    const TapOptions waits{.waitsForAnimation = true};
    return {
        {"DoorLeftCollider", [this] { GoToRoom(2); }, waits},
        {"DoorRightCollider", [this] { GoToRoom(4); }, waits},
        {"Hole", [this] { gameManager->ShowDetail("WallHole"); }, waits},
        {"Shelf1Collider",
         [this] { gameManager->ShowDetail(UserData::GetFlag("RaccoonMove") ? "Otedama" : "LowShelf"); }, waits},
        {"Rod", [this] { GetItemRod(); }},
    };
}

void Room3Controller::StartAnimations() {
    if (UserData::GetFlag("OnClickTeaPot") && !UserData::GetFlag("RaccoonMove")) RaccoonMove();
}

FlagRules Room3Controller::Rules() {
    return {
        When("ShelfButtonQuestClear").Hide("Shelf1").Show("Shelf2"),
        When("OnClickTeaPot").Hide("Shelf2").Show("Shelf3", "Raccoon", "Rod"),
        When("RaccoonMove").Hide("Raccoon"),
        When("GetItemRod").Hide("Rod"),
    };
}

void Room3Controller::MoreNames(NameList& names) { names.Objects({"Raccoon"}).TapTexts({"GetItemRod"}); }

void Room3Controller::GoToRoom(int room) {
    UserData::nowRoomNumber = room;
    gameManager->ChangeRoom(UserData::nowRoomNumber);
}

void Room3Controller::GetItemRod() {
    if (PickUp(item::kRod, "GetItemRod", false)) ChangeImagesByFlag();
}

void Room3Controller::RaccoonMove() {
    // For its first second the room stays usable; the delayed call dies with the view, so a room
    // left before then plays the whole exit again next time. The raccoon is looked up now: a
    // close-up opened meanwhile puts its own "Raccoon" into the dictionary the room shares.
    eng::ObjRef raccoon = Named("Raccoon");
    Invoke(
        [this, raccoon] {
            auto seq = eng::Sequence::Create(GetObject());
            seq.Append(facing::Turn(raccoon, 180, 0.2f));
            seq.Append(eng::Tween::LocalMove(raccoon, kRaccoonExit, 1.0f));
            seq.Join(eng::Tween::Fade(raccoon, 0, 0.2f).SetDelay(0.7f));
            PlayBlocking(seq, [] { UserData::SetFlag("RaccoonMove", true); });
        },
        1.0f);
}
