#include "game/rooms/room3/Room3Details.h"

#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(DetailLowShelfController);
REGISTER_CONTROLLER(DetailWallHoleController);
REGISTER_CONTROLLER(DetailOtedamaController);
REQUIRE_NAMES(DetailLowShelfController, {"ButtonBatsu", "Button1", "Button2", "DoorLeft", "Tyagama", "Smoke", "Raccoon"});
REQUIRE_NAMES(DetailWallHoleController, {"ButtonBatsu", "Hole", "Rope", "Magnet", "Key", "KeyBottom"});
REQUIRE_NAMES(DetailOtedamaController, {"ButtonBatsu"});

namespace {
void SetOpaqueWhite(const eng::ObjRef& o) {
    if (auto* s = o.Component<eng::Sprite>()) s->color = {1, 1, 1, 1};
}
void SetPosition(const eng::ObjRef& o, eng::Vec3 p) {
    if (eng::Object* obj = o.Get()) obj->position = p;
}
void SetScale(const eng::ObjRef& o, eng::Vec3 s) {
    if (eng::Object* obj = o.Get()) obj->scale = s;
}
}  // namespace

// ---- the low shelf ----

void DetailLowShelfController::BindTaps() {
    BindCloseButton(true);
    OnTap("Button1", [this] {
        if (!UserData::GetFlag("ShelfButtonQuestClear")) gameManager->ShowDetail("ShelfButtonQuest");
    });
    OnTap("Tyagama", [this] { OnClickTeaPot(); });
    OnTap("Raccoon", [this] {
        if (!UserData::isAnimation) gameManager->HideDetail();
    });
}

void DetailLowShelfController::StartAnimations() {
    if (UserData::GetFlag("ShelfButtonQuestClear") && !UserData::GetFlag("LowShelfDoorOpen")) LowShelfDoorOpen();
}

void DetailLowShelfController::ChangeImagesByFlag() {
    if (UserData::GetFlag("UseItemButtonAsh")) Named("Button2").SetActive(true);
    if (UserData::GetFlag("LowShelfDoorOpen")) SetPosition(Named("DoorLeft"), kDoorOpen);
    if (UserData::GetFlag("RaccoonAnimationEnd")) {
        eng::ObjRef smoke = Named("Smoke"), raccoon = Named("Raccoon");
        smoke.SetActive(true);
        SetOpaqueWhite(smoke);
        SetScale(smoke, {kSmokeScale, kSmokeScale, 1});
        raccoon.SetActive(true);
        SetOpaqueWhite(raccoon);
        Named("Tyagama").SetActive(false);
    }
}

void DetailLowShelfController::LowShelfDoorOpen() {
    UserData::isAnimation = true;
    eng::ObjRef door = Named("DoorLeft");
    eng::Vec3 to = kDoorOpen;
    if (eng::Object* d = door.Get()) to.z = d->position.z;
    eng::Tween::LocalMove(door, to, 0.5f).SetDelay(0.5f).OnComplete([] {
        UserData::SetFlag("LowShelfDoorOpen", true);
        UserData::isAnimation = false;
    });
}

void DetailLowShelfController::OnClickTeaPot() {
    UserData::SetFlag("OnClickTeaPot", true);
    eng::ObjRef smoke = Named("Smoke"), raccoon = Named("Raccoon"), kettle = Named("Tyagama");
    // The kettle fades out under the raccoon: it must not take a second tap meanwhile.
    if (eng::Object* k = kettle.Get()) k->RemoveComponent<eng::HitArea>();
    auto seq = eng::Sequence::Create(GetObject());
    seq.OnStart([smoke, raccoon] {
        UserData::isAnimation = true;
        smoke.SetActive(true);
        raccoon.SetActive(true);
        Sound::PlaySE("Owari", 1);
    });
    seq.Insert(0, eng::Tween::Fade(smoke, 1, 0.5f));
    seq.Insert(0, eng::Tween::Scale(smoke, {kSmokeScale, kSmokeScale, 1}, 0.5f));
    seq.Insert(0.2f, eng::Tween::Fade(raccoon, 1, 1.0f));
    seq.Insert(0.2f, eng::Tween::Fade(kettle, 0, 0.5f));
    seq.OnComplete([this] {
        UserData::isAnimation = false;
        UserData::SetFlag("RaccoonAnimationEnd", true);
        ChangeImagesByFlag();
    });
}

// ---- the wall hole ----

void DetailWallHoleController::BindTaps() {
    BindCloseButton(true);
    OnTap("Hole", [this] { UseItemMagnet(); });
    OnTap("Key", [this] { GetItemKey(); });
}

void DetailWallHoleController::ChangeImagesByFlag() {
    eng::ObjRef rope = Named("Rope"), magnet = Named("Magnet"), key = Named("Key");
    if (UserData::GetFlag("UseItemMagnet")) {
        rope.SetActive(true);
        magnet.SetActive(true);
        key.SetActive(true);
        Named("KeyBottom").SetActive(false);
        SetScale(rope, {120, 30, 1});
        SetPosition(magnet, {0, 294, -6});
        SetPosition(key, {0, 294, -8});
    }
    if (UserData::GetFlag("GetItemKey")) {
        rope.SetActive(false);
        magnet.SetActive(false);
        key.SetActive(false);
    }
}

void DetailWallHoleController::UseItemMagnet() {
    if (UserData::selectedItem == 22) {
        MagnetAnimation();
        return;
    }
    if (!UserData::GetFlag("UseItemMagnet")) gameManager->ShowTapText("UseItemMagnetBefore");
}

void DetailWallHoleController::MagnetAnimation() {
    eng::ObjRef rope = Named("Rope"), magnet = Named("Magnet"), key = Named("Key"), lying = Named("KeyBottom");
    auto seq = eng::Sequence::Create(GetObject());
    seq.OnStart([this, rope, magnet] {
        // Saved first: a game closed part-way shows the magnet up with the key next time.
        UserData::SetFlag("UseItemMagnet", true);
        gameManager->UseItem(false);
        UserData::isAnimation = true;
        rope.SetActive(true);
        magnet.SetActive(true);
    });
    seq.AppendInterval(0.5f);
    seq.Append(eng::Tween::Scale(rope, {120, 30, 1}, 1.0f));
    seq.Join(eng::Tween::LocalMove(magnet, {0, 294, -12}, 1.0f));
    seq.AppendCallback([magnet] { SetPosition(magnet, {0, 294, -6}); });
    seq.AppendInterval(0.5f);
    seq.Append(eng::Tween::Scale(rope, {120, 120, 1}, 1.0f));
    seq.Join(eng::Tween::LocalMove(magnet, {0, 0, -6}, 1.0f));
    seq.AppendCallback([key, lying] {
        key.SetActive(true);
        lying.SetActive(false);
    });
    seq.AppendInterval(0.5f);
    seq.Append(eng::Tween::Scale(rope, {120, 30, 1}, 1.0f));
    seq.Join(eng::Tween::LocalMove(magnet, {0, 294, -6}, 1.0f));
    seq.Join(eng::Tween::LocalMove(key, {0, 294, -8}, 1.0f));
    seq.OnComplete([] { UserData::isAnimation = false; });
}

void DetailWallHoleController::GetItemKey() {
    if (!PickUp(23, "GetItemKey", false)) return;
    ChangeImagesByFlag();
}
