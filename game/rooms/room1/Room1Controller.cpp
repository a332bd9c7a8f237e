#include "game/rooms/room1/Room1Controller.h"

#include "engine/anim/Tween.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(Room1Controller);
REGISTER_COMPONENT(DetailShoesController);

TapTable Room1Controller::Taps() {
    // The escape door's guard holds every tap of the room until the ending has loaded.
    const TapOptions waits{.waitsForAnimation = true};
    return {
        {"Shoes", [this] { gameManager->ShowDetail("Shoes"); }, waits},
        {"Coat", [this] { GetItemHandkerchief(); }, waits},
        {"Vase", [this] { UseItemHandkerchief(); }, waits},
        {"DoorRight", [this] { OnClickEscapeDoor(); }, waits},
    };
}

void Room1Controller::MoreNames(NameList& names) {
    names.TapTexts({"GetItemHandkerchief", "UseItemHandkerchiefBefore", "GetItemWater", "GetItemBagBefore"})
        .Clips({"slidingdoor-open"});
}

void Room1Controller::GetItemHandkerchief() { PickUp(item::kHandkerchief, "GetItemHandkerchief"); }

void Room1Controller::UseItemHandkerchief() {
    if (!UseSelected(item::kHandkerchief, "UseItemHandkerchief")) return;
    GetItemWater();
}

void Room1Controller::GetItemWater() { PickUp(item::kWetHandkerchief, "GetItemWater", false); }

void Room1Controller::OnClickEscapeDoor() {
    if (!UserData::GetFlag("GetItemBag")) {
        gameManager->ShowTapText("GetItemBagBefore");
        return;
    }
    UserData::SetFlag("GameClear", true);
    // Nothing else may start between the door's tap and the ending, which loads another scene.
    UserData::isAnimation.Hold(this);  // given back when the scene goes
    eng::Tween::LocalMove(Named("DoorRight"), {-180, 0, -6}, 0.5f);
    Sound::PlaySE("slidingdoor-open", 1);
    Invoke([this] { GameClear(); }, 1.0f);
}

void Room1Controller::GameClear() { ChangeScene("MangaScene"); }
