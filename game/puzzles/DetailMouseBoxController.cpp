#include "game/puzzles/DetailMouseBoxController.h"

#include "engine/anim/Tween.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(DetailMouseBoxController);

TapTable DetailMouseBoxController::Taps() {
    TapTable taps = CyclingPanelLockController::Taps();
    taps.push_back({"CloseBase", [this] { OnClickMouseBox(); }});
    taps.push_back({"Book1", [this] { OnClickBook(); }});
    taps.push_back({"Book2", [this] { GetItemBag(); }});
    return taps;
}

// The shine is not brought back by any rule: it turns only in the visit that opened the box.
FlagRules DetailMouseBoxController::Rules() {
    return {
        When("OnClickMouseBox").Hide("CloseBase").Show("OpenBase"),
        When("OnClickBook").Unless("GetItemBag").Hide("Book1").Show("Book2").Opaque("Book2"),
        When("GetItemBag").Hide("Book1", "Book2", "Shine"),
    };
}

void DetailMouseBoxController::MoreNames(NameList& names) {
    CyclingPanelLockController::MoreNames(names);
    names.TapTexts({"GetItemBag"}).Clips({"holy"});
}

void DetailMouseBoxController::OnClickMouseBox() {
    if (!UserData::GetFlag("MouseBoxQuestClear")) return;
    UserData::SetFlag("OnClickMouseBox", true);
    ChangeImagesByFlag();
    ShineAnimation();
}

void DetailMouseBoxController::ShineAnimation() {
    eng::ObjRef shine = Named("Shine");
    shine.SetActive(true);
    eng::Tween::LocalRotate(shine, 360, 8.0f, eng::RotateMode::FullTurns).SetEase(eng::Ease::Linear).SetLoops(-1);
}

void DetailMouseBoxController::OnClickBook() {
    // The book has turned into the treasure: its fading picture takes no further taps.
    if (UserData::GetFlag("OnClickBook")) return;
    UserData::SetFlag("OnClickBook", true);
    Sound::PlaySE("holy", 1);
    eng::ObjRef treasure = Named("Book2");
    treasure.SetActive(true);
    eng::Tween::Fade(treasure, 1, 0.5f);
    eng::Tween::Fade(Named("Book1"), 0, 1.0f);
}

void DetailMouseBoxController::GetItemBag() {
    // Only a treasure the book has turned into can be taken, never one still unseen.
    if (!UserData::GetFlag("OnClickBook")) return;
    if (PickUp(item::kTreasure, "GetItemBag", false)) ChangeImagesByFlag();
}
