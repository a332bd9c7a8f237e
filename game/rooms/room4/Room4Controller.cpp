#include "game/rooms/room4/Room4Controller.h"

#include "engine/core/Resources.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(Room4Controller);
REQUIRE_NAMES(Room4Controller, {"Door1", "Door2", "ArmorBody", "ArmorSword1", "ArmorSword2", "Fireplace", "Fire",
                                "Fish1", "Fish2", "ShelfDoorLeft", "Fishbowl", "Box1", "Box2", "Box3", "WhiteCat"});

void Room4Controller::BindTaps() {
    OnTap("Door2", [this] {
        UserData::nowRoomNumber = 6;
        gameManager->ChangeRoom(6);
    });
    OnTap("ArmorBody", [this] { gameManager->ShowDetail("Armor"); });
    OnTap("Door1", [this] { gameManager->ShowDetail("DoorQuest"); });
    OnTap("Fireplace", [this] { gameManager->ShowDetail("Fireplace"); });
    OnTap("ShelfDoorLeft", [this] { gameManager->ShowDetail("ShelfDoorQuest"); });
    OnTap("Box1", [this] { gameManager->ShowDetail("WoodBoxQuest"); });
    OnTap("Fishbowl", [this] { GetItemFishbowl(); });
    OnTap("Box2", [this] { GetItemScissors(); });
    OnTap("WhiteCat", [this] { gameManager->ShowTapText("OnClickWhiteCatR4"); });
}

void Room4Controller::ChangeImagesByFlag() {
    auto swap = [this](const char* flag, const char* hide, const char* show) {
        if (!UserData::GetFlag(flag)) return;
        if (hide) Named(hide).SetActive(false);
        if (show) Named(show).SetActive(true);
    };
    swap("DoorQuestClear", "Door1", "Door2");
    swap("UseItemSword", "ArmorSword1", "ArmorSword2");
    if (UserData::GetFlag("ShelfDoorQuestClear")) {
        Named("Fishbowl").SetActive(true);
        if (eng::Object* door = Named("ShelfDoorLeft").Get()) {
            door->position.x = kShelfDoorOpenX;
            door->position.y = 0;
            // Moved aside for good: the door no longer opens the lock.
            door->RemoveComponent<eng::HitArea>();
        }
    }
    swap("GetItemFishbowl", "Fishbowl", nullptr);
    if (UserData::GetFlag("UseItemFire")) {
        Named("Fire").SetActive(true);
        Named("Fish1").SetActive(false);
        Named("Fish2").SetActive(true);
    }
    swap("GetItemGrilledFish", "Fish2", nullptr);
    swap("WoodBoxQuestClear", "Box1", "Box2");
    swap("GetItemScissors", "Box2", "Box3");
    swap("VisitedR6", "WhiteCat", nullptr);
}

void Room4Controller::GetItemFishbowl() {
    if (PickUp(10, "GetItemFishbowl", false)) ChangeImagesByFlag();
}

void Room4Controller::GetItemScissors() {
    if (PickUp(16, "GetItemScissors", false)) ChangeImagesByFlag();
}
