/*
 * Two close-ups take one item each and show a scripted effect once it is given. A tap runs an item
 * check; when that passes, a sound plays and a tween starts, while the flag of the same name
 * drives the pictures through Rules. In the glass the leaf then drifts in a fixed pattern, and in
 * the shrine a light fades in whose tap closes the close-up.
 */
#include "game/rooms/room6/Room6CloseUps.h"

#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(DetailGlassController);
REGISTER_COMPONENT(DetailTempleController);

// --- the glass ---

TapTable DetailGlassController::Taps() {
    return {{"Base", [this] { UseItemLeaf(); }}};
}

FlagRules DetailGlassController::Rules() { return {When("UseItemLeaf").Show("Leaf", "Ripples")}; }

void DetailGlassController::AfterChangeImages() {
    // The saved flag starts the drift, not the tap, so a leaf placed earlier moves again whenever
    // the pictures are refreshed.
    if (UserData::GetFlag("UseItemLeaf")) LeafMove();
}

void DetailGlassController::MoreNames(NameList& names) { names.TapTexts({"UseItemLeafBefore"}).Clips({"water_drop"}); }

void DetailGlassController::UseItemLeaf() {
    if (UserData::GetFlag("UseItemLeaf")) return;  // floating already: nothing more to say
    if (!UseSelected(item::kLeaf, "UseItemLeaf")) return;
    Sound::PlaySE("water_drop", 1);
    LeafMove();
}

void DetailGlassController::LeafMove() {
    // The drift is a clue for the wooden box, so it is not played once that box is solved.
    if (UserData::GetFlag("WoodBoxQuestClear")) return;
    eng::ObjRef leaf = Named("Leaf");
    // Up, back, down, back, right, back, left, back: the order of the wooden box's buttons.
    static const eng::Vec3 kDrift[] = {{0, 150, -6}, {0, 0, -6}, {0, -150, -6}, {0, 0, -6},
                                       {150, 0, -6}, {0, 0, -6}, {-150, 0, -6}, {0, 0, -6}};
    auto seq = eng::Sequence::Create(leaf);
    seq.SetDelay(1.0f).OnStart([this] { ChangeImagesByFlag(); });
    // Appended moves run one after another: after the 1 second delay, eight moves of 0.5 seconds
    // take 4 seconds. Every second move returns to the middle, which keeps the directions apart
    // for the player.
    for (const eng::Vec3& to : kDrift) seq.Append(eng::Tween::LocalMove(leaf, to, 0.5f));
}

// --- the shrine ---

TapTable DetailTempleController::Taps() {
    return {
        {"DoorClose", [this] { TempleDoorOpen(); }},
        {"Ball", [this] { UseItemBall(); }},
        {"Shine", [this] { gameManager->HideDetail(); }, {.waitsForAnimation = true}},
    };
}

FlagRules DetailTempleController::Rules() {
    return {When("UseItemBall").Hide("DoorClose").Show("DoorOpen", "BallCenter", "Shine")};
}

void DetailTempleController::MoreNames(NameList& names) { names.TapTexts({"UseItemBallBefore"}).Clips({"holy"}); }

// Swaps the two door pictures without writing a flag. The open door becomes lasting through the
// UseItemBall rule, not through this tap.
void DetailTempleController::TempleDoorOpen() {
    Named("DoorClose").SetActive(false);
    Named("DoorOpen").SetActive(true);
}

void DetailTempleController::UseItemBall() {
    if (UserData::GetFlag("UseItemBall")) return;
    if (!UseSelected(item::kCatBall, "UseItemBall")) return;
    // The refresh switches Shine on through the rule before ShowShine fades it.
    ChangeImagesByFlag();
    Sound::PlaySE("holy", 1);
    ShowShine();
}

// The light comes up; the close button and the light wait for it.
void DetailTempleController::ShowShine() { PlayBlocking(eng::Tween::Fade(Named("Shine"), 1, 1.0f).SetDelay(0.5f)); }
