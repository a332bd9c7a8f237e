/*
 * Gives close-ups of room 2 their puzzles as tap tables, flag rules and short item steps. A tap
 * tries to pick up or use an item, success sets a flag, and the rules draw the view from the
 * flags, so a view opened again shows the progress made. Items and flags link the views: the inked
 * brush gained at the inkstone is what the scroll asks for, and the flag set in the dish view also
 * changes the cabinet.
 */
#include "game/rooms/room2/Room2CloseUps.h"

#include "engine/anim/Tween.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(DetailBrushSetController);
REGISTER_COMPONENT(DetailDollController);
REGISTER_COMPONENT(DetailHangingScrollController);
REGISTER_COMPONENT(DetailFloorController);
REGISTER_COMPONENT(DetailWindowBottomController);
REGISTER_COMPONENT(DetailDishController);

// --- the inkstone set ---

TapTable DetailBrushSetController::Taps() {
    return {{"Ink", [this] { UseItemBrush(); }}};
}

void DetailBrushSetController::MoreNames(NameList& names) { names.TapTexts({"UseItemBrushBefore", "GetItemInk"}); }

void DetailBrushSetController::UseItemBrush() {
    // UseSelected does not fit here, because it would consume the brush before it is known whether
    // the bag takes the inked one.
    if (UserData::selectedItem == item::kBrush) {
        GetItemInk();
        return;
    }
    gameManager->ShowTapText("UseItemBrushBefore");
}

void DetailBrushSetController::GetItemInk() {
    // The ink brush goes in before the brush leaves, so a full bag refuses it.
    if (!PickUp(item::kInkedBrush, "GetItemInk", false)) return;
    // UseItem is given no item number, so it relies on the brush still being selected, as
    // UseItemBrush has checked.
    gameManager->UseItem(false);
}

// --- the doll ---

TapTable DetailDollController::Taps() {
    // The rules swap the faces as the flags are set, so the face on show decides which step a tap
    // runs: hair tonic, scissors, then only a text.
    return {
        {"Face1", [this] { UseItemHairTonic(); }},
        {"Face2", [this] { UseItemScissors(); }},
        {"Face3", [this] { gameManager->ShowTapText("GetItemHairAfter"); }},
    };
}

// The order matters: with both flags set, the first rule shows Face2 and the second hides it
// again, leaving Face3. The other way round, both faces would show.
FlagRules DetailDollController::Rules() {
    return {
        When("UseItemHairTonic").Hide("Face1").Show("Face2"),
        When("GetItemHair").Hide("Face2").Show("Face3"),
    };
}

void DetailDollController::MoreNames(NameList& names) {
    names.TapTexts({"UseItemHairTonicBefore", "UseItemScissorsBefore", "GetItemHair", "GetItemHairAfter"})
        .Clips({"kowai1", "chiyoki"});
}

void DetailDollController::UseItemHairTonic() {
    if (!UseSelected(item::kHairTonic, "UseItemHairTonic")) return;
    Sound::PlaySE("kowai1", 1);
    ChangeImagesByFlag();
}

void DetailDollController::UseItemScissors() {
    // Only tests the selection; the scissors are given up in GetItemHair, after the hair has been
    // taken.
    if (UserData::selectedItem != item::kScissors) {
        gameManager->ShowTapText("UseItemScissorsBefore");
        return;
    }
    Sound::PlaySE("chiyoki", 1);
    // Dies with the close-up: leaving within the second gives nothing and keeps the scissors.
    Invoke([this] { GetItemHair(); }, kCutDelay);
}

void DetailDollController::GetItemHair() {
    if (!PickUp(item::kHair, "GetItemHair", false)) return;
    // Named by number, because the player may have selected something else during the delay. It
    // follows PickUp, so a full bag leaves the scissors for another try.
    gameManager->LostItem(item::kScissors);
    ChangeImagesByFlag();
}

// --- the hanging scroll ---

TapTable DetailHangingScrollController::Taps() {
    return {
        {"FloorDoor", [this] { gameManager->ShowDetail("Floor"); }},
        {"HangingScroll1", [this] { UseItemInk(); }},
        {"Ball", [this] { GetItemBall(); }},
    };
}

FlagRules DetailHangingScrollController::Rules() {
    return {
        When("UseItemInk").Hide("HangingScroll1").Show("HangingScroll2"),
        When("GetItemBall").Hide("Ball"),
    };
}

void DetailHangingScrollController::MoreNames(NameList& names) {
    // HangingScrollText appears in no tap or rule, only in ShowInkText, so it has to be declared
    // here.
    names.Objects({"HangingScrollText"}).TapTexts({"GetItemBall"}).Clips({"fanfare"});
}

void DetailHangingScrollController::UseItemInk() {
    if (!UseSelected(item::kInkedBrush, "UseItemInk", kNoMissText)) return;
    Sound::PlaySE("fanfare", 1);
    // ChangeImagesByFlag is not called here, since the UseItemInk rule would swap the scrolls at
    // once instead of after a second.
    ShowInkText();
}

void DetailHangingScrollController::ShowInkText() {
    // The flag is already set by now, so if the view is left before the swap, the rule shows the
    // second scroll at the next opening.
    auto seq = eng::Sequence::Create(GetObject());
    seq.OnStart([this] { Named("HangingScrollText").SetActive(true); });
    seq.InsertCallback(1.0f, [this] { Named("HangingScroll1").SetActive(false); });
    seq.InsertCallback(1.0f, [this] { Named("HangingScroll2").SetActive(true); });
}

void DetailHangingScrollController::GetItemBall() {
    if (PickUp(item::kCatBall, "GetItemBall")) ChangeImagesByFlag();
}

// --- the alcove floor ---

TapTable DetailFloorController::Taps() {
    return {
        {"Door", [this] { UseItemBar(); }},
        {"GoldOther", [this] { GetItemGold(); }},
    };
}

FlagRules DetailFloorController::Rules() {
    // Only GoldOther takes the tap, but both objects must go once the coin is taken.
    return {
        When("UseItemBar").Hide("Door"),
        When("GetItemGold").Hide("Gold", "GoldOther"),
    };
}

void DetailFloorController::MoreNames(NameList& names) { names.TapTexts({"GetItemGold"}).Clips({"small_door"}); }

void DetailFloorController::UseItemBar() {
    if (!UseSelected(item::kCrowbar, "UseItemBar", kNoMissText)) return;
    Sound::PlaySE("small_door", 1);
    // Relies on the view being activated afresh: nothing here applies the rules, so it is the
    // activation that hides the door.
    gameManager->ShowDetail("Floor");
}

void DetailFloorController::GetItemGold() {
    if (PickUp(item::kGoldCoin, "GetItemGold")) ChangeImagesByFlag();
}

// --- the cabinet under the window ---

TapTable DetailWindowBottomController::Taps() {
    return {
        {"DishCollider", [this] { gameManager->ShowDetail("Dish"); }},
        {"Door", [this] { gameManager->ShowDetail("WindowBottomQuest"); }},
        {"Ramen", [this] { GetItemRamen(); }},
    };
}

FlagRules DetailWindowBottomController::Rules() {
    // The second rule must follow the first: with both flags set, Ramen is shown and then hidden
    // again. The dish flag is set by DetailDishController.
    return {
        When("WindowBottomQuestClear").Hide("Door").Show("Ramen"),
        When("GetItemRamen").Hide("Ramen"),
        When("UseItemDish").Hide("Dish1").Show("Dish2"),
    };
}

void DetailWindowBottomController::MoreNames(NameList& names) { names.TapTexts({"GetItemRamen"}); }

void DetailWindowBottomController::GetItemRamen() {
    if (PickUp(item::kCupNoodles, "GetItemRamen")) ChangeImagesByFlag();
}

// --- the dishes ---

TapTable DetailDishController::Taps() {
    return {{"Dish1", [this] { UseItemDish(); }}};
}

// The same swap as in the cabinet's rules, but the names are looked up in this view's own
// dictionary.
FlagRules DetailDishController::Rules() { return {When("UseItemDish").Hide("Dish1").Show("Dish2")}; }

// No tap text is declared, because kNoMissText keeps a tap with the wrong item silent.
void DetailDishController::MoreNames(NameList& names) { names.Clips({"mono_in"}); }

void DetailDishController::UseItemDish() {
    if (!UseSelected(item::kRedDish, "UseItemDish", kNoMissText)) return;
    Sound::PlaySE("mono_in", 1);
    ChangeImagesByFlag();
}
