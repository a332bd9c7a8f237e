/*
 * Adds an empty socket to the push-order lock: using the button item on it plays a sound, hides
 * the socket's tap area and shows the missing button.
 */
#include "game/rooms/room3/DetailShelfButtonQuestController.h"

#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(DetailShelfButtonQuestController);

TapTable DetailShelfButtonQuestController::Taps() {
    // Starts from the lock's own table, since returning only the socket would leave the lock
    // without its taps.
    TapTable taps = PushOrderLockController::Taps();
    taps.push_back({"ButtonCollider", [this] { UseItemButtonAsh(); }});
    return taps;
}

FlagRules DetailShelfButtonQuestController::Rules() {
    return {When("UseItemButtonAsh").Hide("ButtonCollider").Show("Button1")};
}

void DetailShelfButtonQuestController::MoreNames(NameList& names) {
    PushOrderLockController::MoreNames(names);
    names.Clips({"mono_in"});
}

void DetailShelfButtonQuestController::UseItemButtonAsh() {
    if (!UseSelected(item::kButton, "UseItemButtonAsh", kNoMissText)) return;
    Sound::PlaySE("mono_in", 1);
    ChangeImagesByFlag();
}
