/*
 * Drives the close-ups of the low shelf and the wall hole. The shelf door slides open once its
 * lock is solved, and tapping the kettle turns it into a raccoon in a puff of smoke. In the hole,
 * a magnet on a rope fetches the key. The animations save flags, and the rules place objects where
 * those animations end, so positions and scales in the two must be changed together.
 */
#include "game/rooms/room3/Room3Details.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(DetailLowShelfController);
REGISTER_COMPONENT(DetailWallHoleController);
REGISTER_COMPONENT(DetailOtedamaController);

// ---- the low shelf ----

TapTable DetailLowShelfController::Taps() {
    return {
        {"Button1",
         [this] {
             // After the lock is solved a tap on the button does nothing, so the puzzle cannot be
             // opened again.
             if (!UserData::GetFlag("ShelfButtonQuestClear")) gameManager->ShowDetail("ShelfButtonQuest");
         }},
        {"Tyagama", [this] { OnClickTeaPot(); }},
        {"Raccoon", [this] { gameManager->HideDetail(); }, {.waitsForAnimation = true}},
    };
}

void DetailLowShelfController::StartAnimations() {
    // The second flag is saved only when the slide has finished, so an opening that was cut short
    // plays again next time.
    if (UserData::GetFlag("ShelfButtonQuestClear") && !UserData::GetFlag("LowShelfDoorOpen")) LowShelfDoorOpen();
}

FlagRules DetailLowShelfController::Rules() {
    // The smoke and raccoon are made opaque, and the smoke full size, because OnClickTeaPot fades
    // and scales them up from their starting state; showing them alone would not give the final
    // picture.
    return {
        When("UseItemButtonAsh").Show("Button2"),
        When("LowShelfDoorOpen").Place("DoorLeft", kDoorOpen),
        When("RaccoonAnimationEnd")
            .Show("Smoke")
            .Opaque("Smoke")
            .Scale("Smoke", {kSmokeScale, kSmokeScale, 1})
            .Show("Raccoon")
            .Opaque("Raccoon")
            .Hide("Tyagama"),
    };
}

void DetailLowShelfController::MoreNames(NameList& names) { names.Clips({"Owari"}); }

void DetailLowShelfController::LowShelfDoorOpen() {
    eng::ObjRef door = Named("DoorLeft");
    eng::Vec3 to = kDoorOpen;
    // The slide changes only the position across the shelf: the door keeps its present depth
    // instead of taking the one in kDoorOpen.
    if (eng::Object* d = door.Get()) to.z = d->position.z;
    PlayBlocking(eng::Tween::LocalMove(door, to, 0.5f).SetDelay(0.5f),
                 [] { UserData::SetFlag("LowShelfDoorOpen", true); });
}

void DetailLowShelfController::OnClickTeaPot() {
    // Saved at the tap, and room 3 reads it to show its raccoon and rod. RaccoonAnimationEnd waits
    // for the end, so a change cut short leaves the kettle in this close-up.
    UserData::SetFlag("OnClickTeaPot", true);
    // The kettle fades out under the raccoon: it takes no second tap meanwhile.
    RemoveTapArea("Tyagama");
    eng::ObjRef smoke = Named("Smoke"), raccoon = Named("Raccoon"), kettle = Named("Tyagama");
    auto seq = eng::Sequence::Create(GetObject());
    seq.OnStart([smoke, raccoon] {
        smoke.SetActive(true);
        raccoon.SetActive(true);
        Sound::PlaySE("Owari", 1);
    });
    // Insert takes times from the start of the sequence, so the steps overlap: smoke from 0 to 0.5
    // s, the kettle fading out from 0.2 to 0.7 s, the raccoon fading in from 0.2 to 1.2 s, which
    // is also the total length.
    seq.Insert(0, eng::Tween::Fade(smoke, 1, 0.5f));
    seq.Insert(0, eng::Tween::Scale(smoke, {kSmokeScale, kSmokeScale, 1}, 0.5f));
    seq.Insert(0.2f, eng::Tween::Fade(raccoon, 1, 1.0f));
    seq.Insert(0.2f, eng::Tween::Fade(kettle, 0, 0.5f));
    PlayBlocking(seq, [this] {
        UserData::SetFlag("RaccoonAnimationEnd", true);
        ChangeImagesByFlag();
    });
}

// ---- the wall hole ----

TapTable DetailWallHoleController::Taps() {
    return {
        {"Hole", [this] { UseItemMagnet(); }},
        {"Key", [this] { GetItemKey(); }},
    };
}

FlagRules DetailWallHoleController::Rules() {
    // The state after the lift: short rope, magnet and key at y 294, and the lying key gone. These
    // numbers repeat the last steps of MagnetAnimation.
    return {
        When("UseItemMagnet")
            .Show("Rope", "Magnet", "Key")
            .Hide("KeyBottom")
            .Scale("Rope", {120, 30, 1})
            .Place("Magnet", {0, 294, -6})
            .Place("Key", {0, 294, -8}),
        When("GetItemKey").Hide("Rope", "Magnet", "Key"),
    };
}

void DetailWallHoleController::MoreNames(NameList& names) { names.TapTexts({"UseItemMagnetBefore", "GetItemKey"}); }

void DetailWallHoleController::UseItemMagnet() {
    if (UserData::selectedItem == item::kMagnet) {
        MagnetAnimation();
        return;
    }
    // The hint is shown only until the magnet has been used; later taps without it stay silent.
    if (!UserData::GetFlag("UseItemMagnet")) gameManager->ShowTapText("UseItemMagnetBefore");
}

// Runs for 4.5 s: a pause, the magnet coming in until 1.5 s, another pause, the drop from 2 s to 3
// s, the key caught, a pause, and the lift from 3.5 s to 4.5 s. The rope's y scale goes 30, 120,
// 30 in step with the magnet's y of 294, 0, 294, so the two stay joined.
void DetailWallHoleController::MagnetAnimation() {
    eng::ObjRef rope = Named("Rope"), magnet = Named("Magnet"), key = Named("Key"), lying = Named("KeyBottom");
    auto place = [](const eng::ObjRef& o, eng::Vec3 p) {
        if (eng::Object* obj = o.Get()) obj->position = p;
    };
    auto seq = eng::Sequence::Create(GetObject());
    seq.OnStart([this, rope, magnet] {
        // Saved first: a game closed part-way shows the magnet up with the key next time.
        UserData::SetFlag("UseItemMagnet", true);
        gameManager->UseItem(false);
        rope.SetActive(true);
        magnet.SetActive(true);
    });
    seq.AppendInterval(0.5f);
    seq.Append(eng::Tween::Scale(rope, {120, 30, 1}, 1.0f));
    seq.Join(eng::Tween::LocalMove(magnet, {0, 294, -12}, 1.0f));
    // The magnet comes in at depth -12 and is set to -6 before the drop, the depth it keeps to the
    // end and the one the rules restore.
    seq.AppendCallback([magnet, place] { place(magnet, {0, 294, -6}); });
    seq.AppendInterval(0.5f);
    seq.Append(eng::Tween::Scale(rope, {120, 120, 1}, 1.0f));
    seq.Join(eng::Tween::LocalMove(magnet, {0, 0, -6}, 1.0f));
    // The lying key is swapped for the one that travels with the magnet just as the magnet reaches
    // the bottom.
    seq.AppendCallback([key, lying] {
        key.SetActive(true);
        lying.SetActive(false);
    });
    seq.AppendInterval(0.5f);
    seq.Append(eng::Tween::Scale(rope, {120, 30, 1}, 1.0f));
    seq.Join(eng::Tween::LocalMove(magnet, {0, 294, -6}, 1.0f));
    seq.Join(eng::Tween::LocalMove(key, {0, 294, -8}, 1.0f));
    PlayBlocking(seq);
}

void DetailWallHoleController::GetItemKey() {
    if (PickUp(item::kKey, "GetItemKey", false)) ChangeImagesByFlag();
}
