/*
 * A key opens a drawer in one close-up and the crowbar inside can then be taken, while the other
 * close-up is just a picture. Each successful step is kept as a flag, and the refresh after it
 * lets Rules redraw the drawer.
 */
#include "game/rooms/room8/Room8CloseUps.h"

#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(DetailShoujiController);
REGISTER_COMPONENT(DetailTansuController);

TapTable DetailTansuController::Taps() {
    return {
        {"DrawerClose", [this] { UseItemKey(); }},
        {"Bar", [this] { GetItemBar(); }},
    };
}

FlagRules DetailTansuController::Rules() {
    return {
        When("UseItemKey").Hide("DrawerClose").Show("DrawerOpen"),
        When("GetItemBar").Hide("Bar"),
    };
}

void DetailTansuController::MoreNames(NameList& names) {
    names.TapTexts({"UseItemKeyBefore", "GetItemBar"}).Clips({"key_open"});
}

void DetailTansuController::UseItemKey() {
    // A failed check ends the tap before the sound and the refresh, so the drawer stays closed.
    if (!UseSelected(item::kKey, "UseItemKey")) return;
    Sound::PlaySE("key_open", 1);
    ChangeImagesByFlag();
}

void DetailTansuController::GetItemBar() {
    if (PickUp(item::kCrowbar, "GetItemBar", false)) ChangeImagesByFlag();
}
