#include "game/rooms/room5/Room5Controller.h"

#include "engine/core/Resources.h"
#include "game/rooms/Facing.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(Room5Controller);
REGISTER_CONTROLLER(DetailSaucepanController);
REQUIRE_NAMES(Room5Controller, {"Saucepan1", "Saucepan2", "Saucepan3", "Saucepan4", "Saucepan5", "Raccoon", "Smoke",
                                "Smoke1", "Smoke2", "Smoke3", "Smoke4", "Leaf1", "Leaf2", "ToolBox", "WhiteCat"});
REQUIRE_NAMES(DetailSaucepanController, {"ButtonBatsu"});

namespace {
constexpr float kFacingRight = 180, kFacingLeft = 0;
const eng::Vec3 kWalkLeftEnd{-500, -450, -10}, kWalkRightEnd{500, -400, -10};
const eng::Vec3 kDashLeftEnd{-500, -400, -10}, kDashRightEnd{500, -400, -10};
const eng::Vec3 kUnderTheWok{20, -370, -10};
const char* const kSmoke[] = {"Smoke1", "Smoke2", "Smoke3", "Smoke4"};
}  // namespace

Room5Controller::Room5Controller() : ViewControllerOf(Kind::Room, kArrows, false) {}

void Room5Controller::OnTapUnlessAnimating(const std::string& name, std::function<void()> handler) {
    OnTap(name, [handler = std::move(handler)] {
        if (!UserData::isAnimation) handler();
    });
}

void Room5Controller::BindTaps() {
    OnTap("Saucepan5", [this] { gameManager->ShowDetail("Saucepan"); });
    OnTapUnlessAnimating("ToolBox", [this] { gameManager->ShowDetail("ToolBox"); });
    OnTap("Saucepan1", [this] { UseItemRod(); });
    OnTapUnlessAnimating("Saucepan2", [this] { UseItemRamen(); });
    OnTapUnlessAnimating("Saucepan4", [this] { OnClickTrap(); });
    OnTapUnlessAnimating("Raccoon", [this] { RaccoonRanning(); });
    OnTap("Leaf1", [this] { GetItemLeaf(); });
    OnTap("Leaf2", [this] { gameManager->ShowTapText("OnClickRamenAfter"); });
    OnTapUnlessAnimating("WhiteCat", [this] { gameManager->ShowTapText("OnClickWhiteCatR4After"); });
}

void Room5Controller::StartAnimations() {
    BuildSequences();
    bool caught = UserData::GetFlag("OnClickTrapBefore");
    if (UserData::GetFlag("RaccoonMove") && !caught) RaccoonWalking();
    if (UserData::GetFlag("UseItemRamen") && !caught) {
        // The trap was baited but the room was left before the catch ended: count the raccoon as
        // caught, and release the tap guard that the cut-off catch may have left set.
        Named("Raccoon").SetActive(false);
        UserData::SetFlag("OnClickTrapBefore", true);
        UserData::isAnimation = false;
    }
}

void Room5Controller::ChangeImagesByFlag() {
    auto swap = [this](const char* flag, const char* hide, const char* show) {
        if (!UserData::GetFlag(flag)) return;
        Named(hide).SetActive(false);
        Named(show).SetActive(true);
    };
    swap("UseItemRod", "Saucepan1", "Saucepan2");
    swap("UseItemRamen", "Saucepan2", "Saucepan3");
    swap("OnClickTrapBefore", "Saucepan3", "Saucepan4");
    swap("OnClickTrapEnd", "Saucepan4", "Saucepan5");
    swap("GetItemLeaf", "Leaf1", "Leaf2");
    if (UserData::GetFlag("UseItemPropeller")) Named("WhiteCat").SetActive(true);
}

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

    caughtSeq = eng::Sequence::Create(GetObject());
    caughtSeq.SetDelay(0.5f);
    caughtSeq.OnStart([this, raccoon] {
        UserData::isAnimation = true;
        walkingSeq.Pause();
        // A dash still running would move the raccoon against the catch.
        ranningLeftSeq.Kill();
        ranningRightSeq.Kill();
        // Face the wok (also when caught halfway through a turn).
        if (eng::Object* r = raccoon.Get()) {
            if (r->position.x < 0) facing::Set(raccoon, kFacingRight);
            if (r->position.x > 0) facing::Set(raccoon, kFacingLeft);
        }
    });
    caughtSeq.Append(eng::Tween::LocalMove(raccoon, kUnderTheWok, 0.5f));
    caughtSeq.Append(eng::Tween::Fade(raccoon, 0, 0.5f));
    caughtSeq.InsertCallback(0.8f, [this] { Named("Saucepan3").SetActive(false); });
    caughtSeq.InsertCallback(0.8f, [this] { Named("Saucepan4").SetActive(true); });
    caughtSeq.OnComplete([raccoon] {
        UserData::isAnimation = false;
        UserData::SetFlag("OnClickTrapBefore", true);
        // Gone under the wok: its invisible tap area must not cover the trap.
        raccoon.SetActive(false);
    });
    caughtSeq.Pause();
}

void Room5Controller::RaccoonWalking() { walkingSeq.Play(); }

void Room5Controller::RaccoonRanning() {
    eng::ObjRef raccoon = Named("Raccoon");
    float y = facing::Angle(raccoon);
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
    if (!UseSelected(kRod, "UseItemRod")) return;
    ChangeImagesByFlag();
}

void Room5Controller::UseItemRamen() {
    if (!UseSelected(kRamen, "UseItemRamen")) return;
    ChangeImagesByFlag();
    caughtSeq.Play();
}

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
        if (first) seq.Append(fadeIn); else seq.Join(fadeIn);
        seq.Join(eng::Tween::Scale(Named(puff), {120, 120, 1}, 0.5f));
        first = false;
    }
    seq.InsertCallback(0.5f, [this] {
        Named("Saucepan4").SetActive(false);
        Named("Saucepan5").SetActive(true);
    });
    first = true;
    for (const char* puff : kSmoke) {
        eng::Tween fadeOut = eng::Tween::Fade(Named(puff), 0, 0.5f);
        if (first) seq.Append(fadeOut); else seq.Join(fadeOut);
        first = false;
    }
    seq.OnComplete([] { UserData::SetFlag("OnClickTrapEnd", true); });
    ChangeImagesByFlag();
}

void Room5Controller::GetItemLeaf() {
    if (PickUp(kLeaf, "GetItemLeaf")) ChangeImagesByFlag();
}
