/*
 * Runs the raccoon trap. The raccoon walks to and fro and dashes off when tapped; the rod and then
 * the cup noodles set the trap, and the raccoon runs under the wok and is caught. Tapping the trap
 * wraps it in smoke and leaves the saucepan that opens a close-up. StartAnimations first builds
 * the walk, the two dashes and the catch as paused sequences, and the handlers then play, pause or
 * kill these shared members, so they must exist before a tap can reach them.
 */
#include "game/rooms/room5/Room5Controller.h"

#include "game/rooms/Facing.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(Room5Controller);
REGISTER_COMPONENT(DetailSaucepanController);

namespace {
// The raccoon is drawn facing left, so 0 is left and half a turn is right.
constexpr float kFacingRight = 180, kFacingLeft = 0;
constexpr float kCatchDelay = 0.5f;
const eng::Vec3 kWalkLeftEnd{-500, -450, -10}, kWalkRightEnd{500, -400, -10};
const eng::Vec3 kDashLeftEnd{-500, -400, -10}, kDashRightEnd{500, -400, -10};
const eng::Vec3 kUnderTheWok{20, -370, -10};
const char* const kSmoke[] = {"Smoke1", "Smoke2", "Smoke3", "Smoke4"};
}  // namespace

TapTable Room5Controller::Taps() {
    const TapOptions guarded{.waitsForAnimation = true};
    return {
        {"Saucepan5", [this] { gameManager->ShowDetail("Saucepan"); }},
        {"ToolBox", [this] { gameManager->ShowDetail("ToolBox"); }, guarded},
        {"Saucepan1", [this] { UseItemRod(); }},
        {"Saucepan2", [this] { UseItemRamen(); }, guarded},
        {"Saucepan4", [this] { OnClickTrap(); }, guarded},
        {"Raccoon", [this] { RaccoonRanning(); }, guarded},
        {"Leaf1", [this] { GetItemLeaf(); }},
        {"Leaf2", [this] { gameManager->ShowTapText("OnClickRamenAfter"); }},
        {"WhiteCat", [this] { gameManager->ShowTapText("OnClickWhiteCatR4After"); }, guarded},
    };
}

FlagRules Room5Controller::Rules() {
    // One saucepan gives way to the next, from Saucepan1 to Saucepan5, as the flags are earned.
    // The cat appears here on the flag of its flight in room 2.
    return {
        When("UseItemRod").Hide("Saucepan1").Show("Saucepan2"),
        When("UseItemRamen").Hide("Saucepan2").Show("Saucepan3"),
        When("OnClickTrapBefore").Hide("Saucepan3").Show("Saucepan4"),
        When("OnClickTrapEnd").Hide("Saucepan4").Show("Saucepan5"),
        When("GetItemLeaf").Hide("Leaf1").Show("Leaf2"),
        When("UseItemPropeller").Show("WhiteCat"),
    };
}

void Room5Controller::MoreNames(NameList& names) {
    names.Objects({"Smoke", "Smoke1", "Smoke2", "Smoke3", "Smoke4"})
        .TapTexts(
            {"UseItemRodBefore", "UseItemRamenBefore", "GetItemLeaf", "OnClickRamenAfter", "OnClickWhiteCatR4After"})
        .Clips({"Owari"});
}

void Room5Controller::StartAnimations() {
    BuildSequences();
    // Read once, before the code below may set this flag itself.
    bool caught = UserData::GetFlag("OnClickTrapBefore");
    if (UserData::GetFlag("RaccoonMove") && !caught) RaccoonWalking();
    if (UserData::GetFlag("UseItemRamen") && !caught) {
        // The trap was baited but the room was left before the catch ended: count the raccoon as
        // caught (the cut-off catch released its hold on the game with its view).
        Named("Raccoon").SetActive(false);
        UserData::SetFlag("OnClickTrapBefore", true);
    }
}

// Builds a paused run: 0.5 s of waiting, 1 s of running and a 0.2 s turn. The turn faces the
// raccoon back into the room: after a dash to x 500 it faces left, so the next tap picks the dash
// to the left.
eng::Sequence Room5Controller::Dash(eng::Vec3 to, float facingAtEnd) {
    eng::ObjRef raccoon = Named("Raccoon");
    auto seq = eng::Sequence::Create(GetObject());
    seq.OnStart([this] { walkingSeq.Pause(); });
    seq.Append(eng::Tween::LocalMove(raccoon, to, 1.0f).SetDelay(0.5f));
    seq.Append(facing::Turn(raccoon, facingAtEnd, 0.2f));
    seq.Pause();
    return seq;
}

void Room5Controller::BuildSequences() {
    eng::ObjRef raccoon = Named("Raccoon");

    // One round lasts 8.4 s: 4 s to the right, a 0.2 s turn, 4 s back and another turn. It ends at
    // the left edge facing right, just as it began, so the rounds join without a jump.
    walkingSeq = eng::Sequence::Create(GetObject());
    walkingSeq.OnStart([raccoon] {
        if (eng::Object* r = raccoon.Get()) r->position = kWalkLeftEnd;
    });
    walkingSeq.Append(eng::Tween::LocalMove(raccoon, kWalkRightEnd, 4.0f));
    walkingSeq.Append(facing::Turn(raccoon, kFacingLeft, 0.2f));
    walkingSeq.Append(eng::Tween::LocalMove(raccoon, kWalkLeftEnd, 4.0f));
    walkingSeq.Append(facing::Turn(raccoon, kFacingRight, 0.2f));
    walkingSeq.SetLoops(kWalkRounds);
    walkingSeq.Pause();

    ranningRightSeq = Dash(kDashRightEnd, kFacingLeft);
    ranningLeftSeq = Dash(kDashLeftEnd, kFacingRight);

    // Played after the catch's start delay; the delay itself does not hold the game.
    caughtSeq = eng::Sequence::Create(GetObject());
    caughtSeq.OnStart([this, raccoon] {
        walkingSeq.Pause();
        // A dash still running would move the raccoon against the catch.
        ranningLeftSeq.Kill();
        ranningRightSeq.Kill();
        // Face the wok (also when caught halfway through a turn).
        if (eng::Object* r = raccoon.Get()) {
            // At x -200, for instance, it is turned to the right; at exactly 0 it keeps the way it
            // faces.
            if (r->position.x < 0) facing::Set(raccoon, kFacingRight);
            if (r->position.x > 0) facing::Set(raccoon, kFacingLeft);
        }
    });
    caughtSeq.Append(eng::Tween::LocalMove(raccoon, kUnderTheWok, 0.5f));
    caughtSeq.Append(eng::Tween::Fade(raccoon, 0, 0.5f));
    // Times count from the start of the catch. The run ends at 0.5 s and the fade at 1 s, so the
    // saucepans are swapped at 0.8 s, while the raccoon is still fading.
    caughtSeq.InsertCallback(0.8f, [this] { Named("Saucepan3").SetActive(false); });
    caughtSeq.InsertCallback(0.8f, [this] { Named("Saucepan4").SetActive(true); });
    caughtSeq.Pause();
}

void Room5Controller::RaccoonWalking() { walkingSeq.Play(); }

void Room5Controller::RaccoonRanning() {
    eng::ObjRef raccoon = Named("Raccoon");
    float y = facing::Angle(raccoon);
    // Killed, not paused: once startled, the raccoon does not go back to its walk on this visit.
    walkingSeq.Kill();
    // Off in the direction it faces; a turn cut short counts as finished.
    if (facing::IsAsDrawn(y)) {
        facing::Set(raccoon, kFacingLeft);
        ranningLeftSeq.Play();
    } else {
        facing::Set(raccoon, kFacingRight);
        ranningRightSeq.Play();
    }
}

void Room5Controller::UseItemRod() {
    if (!UseSelected(item::kRod, "UseItemRod")) return;
    ChangeImagesByFlag();
}

void Room5Controller::UseItemRamen() {
    if (!UseSelected(item::kCupNoodles, "UseItemRamen")) return;
    ChangeImagesByFlag();
    // The raccoon goes on walking for half a second after the trap is baited. If the room is left
    // before the catch ends, OnClickTrapBefore is still unset, and StartAnimations settles the
    // matter on the next visit.
    eng::Tween::Delay(GetObject(), kCatchDelay, [this] {
        eng::ObjRef raccoon = Named("Raccoon");
        PlayBlocking(caughtSeq, [raccoon] {
            UserData::SetFlag("OnClickTrapBefore", true);
            // Gone under the wok: its invisible tap area must not cover the trap.
            raccoon.SetActive(false);
        });
        // BuildSequences left the catch paused, so it has to be started explicitly.
        caughtSeq.Play();
    });
}

// After a 0.5 s delay the smoke fades in for 0.5 s and out for 0.5 s. OnClickTrapEnd is saved only
// at the end, so if this is cut short the rules still show Saucepan4 and it can be tapped again.
void Room5Controller::OnClickTrap() {
    auto seq = eng::Sequence::Create(GetObject());
    seq.SetDelay(0.5f);
    seq.OnStart([this] {
        UserData::SetFlag("OnClickTrap", true);
        Named("Smoke").SetActive(true);
        Sound::PlaySE("Owari", 1);
    });
    bool first = true;
    for (const char* puff : kSmoke) {
        eng::Tween fadeIn = eng::Tween::Fade(Named(puff), 1, 0.5f);
        // The first puff is appended and sets the starting time, and the rest join it. Appending
        // them all would play the puffs one after another.
        if (first)
            seq.Append(fadeIn);
        else
            seq.Join(fadeIn);
        seq.Join(eng::Tween::Scale(Named(puff), {120, 120, 1}, 0.5f));
        first = false;
    }
    // At 0.5 s the smoke is at its thickest, which hides the change of saucepans.
    seq.InsertCallback(0.5f, [this] {
        Named("Saucepan4").SetActive(false);
        Named("Saucepan5").SetActive(true);
    });
    first = true;
    // The same pattern again: the first fade-out follows the whole fade-in, and the other three
    // run beside it.
    for (const char* puff : kSmoke) {
        eng::Tween fadeOut = eng::Tween::Fade(Named(puff), 0, 0.5f);
        if (first)
            seq.Append(fadeOut);
        else
            seq.Join(fadeOut);
        first = false;
    }
    seq.OnComplete([] { UserData::SetFlag("OnClickTrapEnd", true); });
    ChangeImagesByFlag();
}

void Room5Controller::GetItemLeaf() {
    // On success the refresh swaps Leaf1 for Leaf2, which can no longer be picked up and only
    // shows a text.
    if (PickUp(item::kLeaf, "GetItemLeaf")) ChangeImagesByFlag();
}
