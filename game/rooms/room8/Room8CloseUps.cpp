#include "game/rooms/room8/Room8CloseUps.h"

#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(DetailShoujiController);
REGISTER_CONTROLLER(DetailTansuController);
REQUIRE_NAMES(DetailShoujiController, {"ButtonBatsu"});
REQUIRE_NAMES(DetailTansuController, {"ButtonBatsu", "DrawerClose", "DrawerOpen", "Bar"});

void DetailTansuController::BindTaps() {
    OnTap("DrawerClose", [this] { UseItemKey(); });
    OnTap("Bar", [this] { GetItemBar(); });
}

void DetailTansuController::ChangeImagesByFlag() {
    if (UserData::GetFlag("UseItemKey")) {
        Named("DrawerClose").SetActive(false);
        Named("DrawerOpen").SetActive(true);
    }
    if (UserData::GetFlag("GetItemBar")) Named("Bar").SetActive(false);
}

void DetailTansuController::UseItemKey() {
    if (!UseSelected(23, "UseItemKey")) return;
    Sound::PlaySE("key_open", 1);
    ChangeImagesByFlag();
}

void DetailTansuController::GetItemBar() {
    if (PickUp(24, "GetItemBar", false)) ChangeImagesByFlag();
}
