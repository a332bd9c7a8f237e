#include "game/rooms/room4/Room4Details.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(DetailArmorController);
REGISTER_CONTROLLER(DetailArmorShineController);
REGISTER_CONTROLLER(DetailFireplaceController);
REQUIRE_NAMES(DetailArmorController, {"ButtonBatsu", "SwordCover", "Sword", "Shine"});
REQUIRE_NAMES(DetailArmorShineController, {"ButtonBatsu"});
REQUIRE_NAMES(DetailFireplaceController, {"ButtonBatsu", "Shine", "Fireplace", "Fire", "Fish1", "Fish2"});

// ---- the armour ----

void DetailArmorController::BindTaps() {
    OnTap("Shine", [this] { gameManager->ShowDetail("ArmorShine"); });
    OnTap("SwordCover", [this] { UseItemSword(); });
}

void DetailArmorController::ChangeImagesByFlag() {
    if (!UserData::GetFlag("UseItemSword")) return;
    Named("Sword").SetActive(true);
    eng::ObjRef shine = Named("Shine");
    shine.SetActive(true);
    if (auto* s = shine.Component<eng::Sprite>()) s->color = {1, 1, 1, 1};
}

void DetailArmorController::UseItemSword() {
    if (UserData::selectedItem != 9) return;
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemSword", true);
    ArmorAnimation();
}

void DetailArmorController::ArmorAnimation() {
    Sound::PlaySE("holy", 1);
    Named("Sword").SetActive(true);
    eng::ObjRef shine = Named("Shine");
    shine.SetActive(true);
    eng::Tween::Fade(shine, 1, 0.5f).SetDelay(0.5f).OnComplete([this] { ChangeImagesByFlag(); });
}

// ---- the hearth ----

void DetailFireplaceController::BindTaps() {
    OnTap("Shine", [this] { GetItemButtonAsh(); });
    OnTap("Fireplace", [this] { UseItemFire(); });
    OnTap("Fish2", [this] { GetItemGrilledFish(); });
    OnTap("Fish1", [this] { gameManager->ShowTapText("UseItemFireBefore"); });
}

void DetailFireplaceController::ChangeImagesByFlag() {
    if (UserData::GetFlag("GetItemButtonAsh")) Named("Shine").SetActive(false);
    if (UserData::GetFlag("UseItemFire")) {
        Named("Fire").SetActive(true);
        Named("Fish1").SetActive(false);
        Named("Fish2").SetActive(true);
    }
    if (UserData::GetFlag("GetItemGrilledFish")) Named("Fish2").SetActive(false);
}

void DetailFireplaceController::GetItemButtonAsh() {
    if (PickUp(3, "GetItemButtonAsh", false)) ChangeImagesByFlag();
}

void DetailFireplaceController::GetItemGrilledFish() {
    if (PickUp(12, "GetItemGrilledFish", false)) ChangeImagesByFlag();
}

void DetailFireplaceController::UseItemFire() {
    if (UserData::selectedItem != 11) return;
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemFire", true);
    GrilledFishAnimation();
}

void DetailFireplaceController::GrilledFishAnimation() {
    Named("Fire").SetActive(true);
    Named("Fish2").SetActive(true);
    Sound::PlaySE("match", 1);
    eng::ObjRef raw = Named("Fish1");
    // The raw fish dissolves over the grilled one: taps go to the grilled fish from now on.
    if (eng::Object* f = raw.Get()) f->RemoveComponent<eng::HitArea>();
    eng::Tween::Fade(raw, 0, 1.0f);
    Invoke([this] { ShowAfterText(); }, 1.2f);
}

void DetailFireplaceController::ShowAfterText() {
    gameManager->ShowTapText("ShowAfterText");
    ChangeImagesByFlag();
}
