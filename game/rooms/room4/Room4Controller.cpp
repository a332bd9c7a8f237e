/*
 * Handles the room whose objects mostly lead to close-ups and locks, and gives out two items
 * directly, the fishbowl and the scissors. Flags set in those close-ups come back here through the
 * rules, which swap pictures, move the cupboard door and remove what has been taken. Door2, shown
 * in place of Door1 once its lock is solved, leads on to room 6.
 */
#include "game/rooms/room4/Room4Controller.h"

#include "engine/core/Resources.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(Room4Controller);

TapTable Room4Controller::Taps() {
    return {
        {"Door2",
         [this] {
             UserData::nowRoomNumber = 6;
             gameManager->ChangeRoom(6);
         }},
        {"ArmorBody", [this] { gameManager->ShowDetail("Armor"); }},
        {"Door1", [this] { gameManager->ShowDetail("DoorQuest"); }},
        {"Fireplace", [this] { gameManager->ShowDetail("Fireplace"); }},
        {"ShelfDoorLeft", [this] { gameManager->ShowDetail("ShelfDoorQuest"); }},
        {"Box1", [this] { gameManager->ShowDetail("WoodBoxQuest"); }},
        {"Fishbowl", [this] { GetItemFishbowl(); }},
        {"Box2", [this] { GetItemScissors(); }},
        {"WhiteCat", [this] { gameManager->ShowTapText("OnClickWhiteCatR4"); }},
    };
}

FlagRules Room4Controller::Rules() {
    // Later stages come after earlier ones. UseItemFire shows Fish2 and GetItemGrilledFish hides
    // it, so with both set no fish is left; likewise Box1, Box2 and Box3 stand for locked, open
    // with the scissors inside, and emptied.
    return {
        When("DoorQuestClear").Hide("Door1").Show("Door2"),
        When("UseItemSword").Hide("ArmorSword1").Show("ArmorSword2"),
        // Moved aside for good: the door no longer opens the lock, on every visit.
        When("ShelfDoorQuestClear").Show("Fishbowl").Place("ShelfDoorLeft", kShelfDoorOpenX, 0).Then([this] {
            RemoveTapArea("ShelfDoorLeft");
        }),
        When("GetItemFishbowl").Hide("Fishbowl"),
        When("UseItemFire").Show("Fire").Hide("Fish1").Show("Fish2"),
        When("GetItemGrilledFish").Hide("Fish2"),
        When("WoodBoxQuestClear").Hide("Box1").Show("Box2"),
        When("GetItemScissors").Hide("Box2").Show("Box3"),
        When("VisitedR6").Hide("WhiteCat"),
    };
}

void Room4Controller::MoreNames(NameList& names) {
    names.TapTexts({"GetItemFishbowl", "GetItemScissors", "OnClickWhiteCatR4"});
}

void Room4Controller::GetItemFishbowl() {
    // The pictures are refreshed only if the pick-up succeeded, which then hides the fishbowl by
    // its flag.
    if (PickUp(item::kGoldfish, "GetItemFishbowl", false)) ChangeImagesByFlag();
}

void Room4Controller::GetItemScissors() {
    if (PickUp(item::kScissors, "GetItemScissors", false)) ChangeImagesByFlag();
}
