#include "game/rooms/room2/Room2CloseUps.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(DetailBrushSetController);
REGISTER_CONTROLLER(DetailDollController);
REGISTER_CONTROLLER(DetailHangingScrollController);
REGISTER_CONTROLLER(DetailFloorController);
REGISTER_CONTROLLER(DetailWindowBottomController);
REGISTER_CONTROLLER(DetailDishController);
REQUIRE_NAMES(DetailBrushSetController, {"ButtonBatsu", "Ink"});
REQUIRE_NAMES(DetailDollController, {"ButtonBatsu", "Face1", "Face2", "Face3"});
REQUIRE_NAMES(DetailHangingScrollController,
              {"ButtonBatsu", "FloorDoor", "HangingScroll1", "HangingScroll2", "HangingScrollText", "Ball"});
REQUIRE_NAMES(DetailFloorController, {"ButtonBatsu", "Door", "Gold", "GoldOther"});
REQUIRE_NAMES(DetailWindowBottomController, {"ButtonBatsu", "DishCollider", "Door", "Ramen", "Dish1", "Dish2"});
REQUIRE_NAMES(DetailDishController, {"ButtonBatsu", "Dish1", "Dish2"});

// --- the inkstone set ---

void DetailBrushSetController::BindTaps() {
    OnTap("Ink", [this] { UseItemBrush(); });
}

void DetailBrushSetController::UseItemBrush() {
    if (UserData::selectedItem == kBrush) {
        GetItemInk();
        return;
    }
    gameManager->ShowTapText("UseItemBrushBefore");
}

void DetailBrushSetController::GetItemInk() {
    // The ink brush goes in before the brush leaves, so a full bag refuses it.
    if (!PickUp(kInkBrush, "GetItemInk", false)) return;
    gameManager->UseItem(false);
}

// --- the doll ---

void DetailDollController::BindTaps() {
    OnTap("Face1", [this] { UseItemHairTonic(); });
    OnTap("Face2", [this] { UseItemScissors(); });
    OnTap("Face3", [this] { gameManager->ShowTapText("GetItemHairAfter"); });
}

void DetailDollController::ChangeImagesByFlag() {
    if (UserData::GetFlag("UseItemHairTonic")) {
        Named("Face1").SetActive(false);
        Named("Face2").SetActive(true);
    }
    if (UserData::GetFlag("GetItemHair")) {
        Named("Face2").SetActive(false);
        Named("Face3").SetActive(true);
    }
}

void DetailDollController::UseItemHairTonic() {
    if (!UseSelected(kHairTonic, "UseItemHairTonic")) return;
    Sound::PlaySE("kowai1", 1);
    ChangeImagesByFlag();
}

void DetailDollController::UseItemScissors() {
    if (UserData::selectedItem != kScissors) {
        gameManager->ShowTapText("UseItemScissorsBefore");
        return;
    }
    Sound::PlaySE("chiyoki", 1);
    // Dies with the close-up: leaving within the second gives nothing and keeps the scissors.
    Invoke([this] { GetItemHair(); }, kCutDelay);
}

void DetailDollController::GetItemHair() {
    if (!PickUp(kHair, "GetItemHair", false)) return;
    gameManager->LostItem(kScissors);
    ChangeImagesByFlag();
}

// --- the hanging scroll ---

void DetailHangingScrollController::BindTaps() {
    OnTap("FloorDoor", [this] { gameManager->ShowDetail("Floor"); });
    OnTap("HangingScroll1", [this] { UseItemInk(); });
    OnTap("Ball", [this] { GetItemBall(); });
}

void DetailHangingScrollController::ChangeImagesByFlag() {
    if (UserData::GetFlag("UseItemInk")) {
        Named("HangingScroll1").SetActive(false);
        Named("HangingScroll2").SetActive(true);
    }
    if (UserData::GetFlag("GetItemBall")) Named("Ball").SetActive(false);
}

void DetailHangingScrollController::UseItemInk() {
    if (UserData::selectedItem != kInkBrush) return;
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemInk", true);
    Sound::PlaySE("fanfare", 1);
    ShowInkText();
}

void DetailHangingScrollController::ShowInkText() {
    auto seq = eng::Sequence::Create(GetObject());
    seq.OnStart([this] { Named("HangingScrollText").SetActive(true); });
    seq.InsertCallback(1.0f, [this] { Named("HangingScroll1").SetActive(false); });
    seq.InsertCallback(1.0f, [this] { Named("HangingScroll2").SetActive(true); });
}

void DetailHangingScrollController::GetItemBall() {
    if (PickUp(kBall, "GetItemBall")) ChangeImagesByFlag();
}

// --- the alcove floor ---

void DetailFloorController::BindTaps() {
    OnTap("Door", [this] { UseItemBar(); });
    OnTap("GoldOther", [this] { GetItemGold(); });
}

void DetailFloorController::ChangeImagesByFlag() {
    if (UserData::GetFlag("UseItemBar")) Named("Door").SetActive(false);
    if (UserData::GetFlag("GetItemGold")) {
        Named("Gold").SetActive(false);
        Named("GoldOther").SetActive(false);
    }
}

void DetailFloorController::UseItemBar() {
    if (UserData::selectedItem != kCrowbar) return;
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemBar", true);
    Sound::PlaySE("small_door", 1);
    gameManager->ShowDetail("Floor");
}

void DetailFloorController::GetItemGold() {
    if (PickUp(kGold, "GetItemGold")) ChangeImagesByFlag();
}

// --- the cabinet under the window ---

void DetailWindowBottomController::BindTaps() {
    OnTap("DishCollider", [this] { gameManager->ShowDetail("Dish"); });
    OnTap("Door", [this] { gameManager->ShowDetail("WindowBottomQuest"); });
    OnTap("Ramen", [this] { GetItemRamen(); });
}

void DetailWindowBottomController::ChangeImagesByFlag() {
    if (UserData::GetFlag("WindowBottomQuestClear")) {
        Named("Door").SetActive(false);
        Named("Ramen").SetActive(true);
    }
    if (UserData::GetFlag("GetItemRamen")) Named("Ramen").SetActive(false);
    if (UserData::GetFlag("UseItemDish")) {
        Named("Dish1").SetActive(false);
        Named("Dish2").SetActive(true);
    }
}

void DetailWindowBottomController::GetItemRamen() {
    if (PickUp(kRamen, "GetItemRamen")) ChangeImagesByFlag();
}

// --- the dishes ---

void DetailDishController::BindTaps() {
    OnTap("Dish1", [this] { UseItemDish(); });
}

void DetailDishController::ChangeImagesByFlag() {
    if (UserData::GetFlag("UseItemDish")) {
        Named("Dish1").SetActive(false);
        Named("Dish2").SetActive(true);
    }
}

void DetailDishController::UseItemDish() {
    if (UserData::selectedItem != kRedDish) return;
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemDish", true);
    Sound::PlaySE("mono_in", 1);
    ChangeImagesByFlag();
}
