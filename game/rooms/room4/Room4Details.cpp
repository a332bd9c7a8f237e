/*
 * Drives the close-ups of the armour and the hearth. Setting the sword into the armour brings up a
 * shine that leads to a further close-up; lighting the hearth turns the raw fish into a grilled
 * one that can be taken. In both, a short animation shows the change first, and ChangeImagesByFlag
 * runs afterwards to settle the view into the state the flags describe.
 */
#include "game/rooms/room4/Room4Details.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(DetailArmorController);
REGISTER_COMPONENT(DetailArmorShineController);
REGISTER_COMPONENT(DetailFireplaceController);

// ---- the armour ----

TapTable DetailArmorController::Taps() {
    return {
        {"Shine", [this] { gameManager->ShowDetail("ArmorShine"); }},
        {"SwordCover", [this] { UseItemSword(); }},
    };
}

// Opaque is needed as well as Show, because ArmorAnimation brings the shine in by fading it up to
// 1.
FlagRules DetailArmorController::Rules() { return {When("UseItemSword").Show("Sword", "Shine").Opaque("Shine")}; }

void DetailArmorController::MoreNames(NameList& names) { names.Clips({"holy"}); }

void DetailArmorController::UseItemSword() {
    if (!UseSelected(item::kSword, "UseItemSword", kNoMissText)) return;
    ArmorAnimation();
}

void DetailArmorController::ArmorAnimation() {
    Sound::PlaySE("holy", 1);
    Named("Sword").SetActive(true);
    eng::ObjRef shine = Named("Shine");
    shine.SetActive(true);
    // The sword appears at once, while the shine waits 0.5 s and is full at 1 s. The refresh comes
    // last because the UseItemSword rule makes the shine opaque and would cut the fade short.
    eng::Tween::Fade(shine, 1, 0.5f).SetDelay(0.5f).OnComplete([this] { ChangeImagesByFlag(); });
}

// ---- the hearth ----

TapTable DetailFireplaceController::Taps() {
    return {
        {"Shine", [this] { GetItemButtonAsh(); }},
        {"Fireplace", [this] { UseItemFire(); }},
        {"Fish2", [this] { GetItemGrilledFish(); }},
        {"Fish1", [this] { gameManager->ShowTapText("UseItemFireBefore"); }},
    };
}

FlagRules DetailFireplaceController::Rules() {
    // The same fire and fish flags drive the rules of room 4 itself, so both views must treat them
    // alike.
    return {
        When("GetItemButtonAsh").Hide("Shine"),
        When("UseItemFire").Show("Fire").Hide("Fish1").Show("Fish2"),
        When("GetItemGrilledFish").Hide("Fish2"),
    };
}

void DetailFireplaceController::MoreNames(NameList& names) {
    names.TapTexts({"GetItemButtonAsh", "GetItemGrilledFish", "UseItemFireBefore", "ShowAfterText"}).Clips({"match"});
}

void DetailFireplaceController::GetItemButtonAsh() {
    if (PickUp(item::kAshButton, "GetItemButtonAsh", false)) ChangeImagesByFlag();
}

void DetailFireplaceController::GetItemGrilledFish() {
    if (PickUp(item::kGrilledFish, "GetItemGrilledFish", false)) ChangeImagesByFlag();
}

void DetailFireplaceController::UseItemFire() {
    if (!UseSelected(item::kLighter, "UseItemFire", kNoMissText)) return;
    // No refresh here: the UseItemFire rule hides Fish1 at once, and its slow fade would not be
    // seen.
    GrilledFishAnimation();
}

void DetailFireplaceController::GrilledFishAnimation() {
    Named("Fire").SetActive(true);
    Named("Fish2").SetActive(true);
    Sound::PlaySE("match", 1);
    // The raw fish dissolves over the grilled one: taps go to the grilled fish from now on.
    RemoveTapArea("Fish1");
    eng::Tween::Fade(Named("Fish1"), 0, 1.0f);
    // The fade ends at 1 s, so the text and the refresh at 1.2 s come when the raw fish is already
    // gone from sight.
    Invoke([this] { ShowAfterText(); }, 1.2f);
}

void DetailFireplaceController::ShowAfterText() {
    gameManager->ShowTapText("ShowAfterText");
    ChangeImagesByFlag();
}
