#include "game/rooms/room6/Room6Controller.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(Room6Controller);
REGISTER_CONTROLLER(GoldfishAnimationController);
REQUIRE_NAMES(Room6Controller, {"Door", "Temple", "GlassCollider", "Sickle", "Sword", "Grass1", "Grass2", "Grass3",
                                "Grass4", "Pond", "GoldfishAnimation", "Ripples", "Goldfish1", "Goldfish2", "God",
                                "GodShine", "WhiteCat"});

namespace {
std::string GrassFlag(int n) { return UserData::Key("UseItemSickle", n); }

bool AllGrassCut() {
    for (int n = 1; n <= Room6Controller::kGrassClumps; ++n)
        if (!UserData::GetFlag(GrassFlag(n))) return false;
    return true;
}
}  // namespace

void Room6Controller::Prepare() {
    goldfishAnimator = Named("GoldfishAnimation").Component<eng::Animator>();
    UserData::SetFlag("VisitedR6", true);
    // A save whose four clumps are cut while the sickle is still in the bag has nothing left to cut.
    if (AllGrassCut())
        for (int slot = 1; slot <= GameManager::maxItemCount; ++slot)
            if (GameManager::SlotItem(slot) == 8) gameManager->LostItem(8);
}

void Room6Controller::BindTaps() {
    OnTap("Door", [this] {
        if (UserData::isAnimation) return;
        UserData::nowRoomNumber = 7;
        gameManager->ChangeRoom(7);
    });
    OnTap("Temple", [this] {
        if (UserData::isAnimation || UserData::GetFlag("UseItemBall")) return;
        gameManager->ShowDetail("Temple");
    });
    OnTap("GlassCollider", [this] {
        if (UserData::isAnimation) return;
        gameManager->ShowDetail("Glass");
    });
    OnTap("Sickle", [this] { GetItemSickle(); });
    OnTap("Sword", [this] { GetItemSword(); });
    OnTap("Pond", [this] { UseItemFishbowl(); });
    OnTap("Goldfish1", [this] { GetItemFire(); });
    OnTap("God", [this] { OnClickGod(); });
    OnTap("WhiteCat", [this] {
        gameManager->ShowTapText(UserData::GetFlag("GetItemPropeller") ? "OnClickWhiteCatR6After" : "OnClickWhiteCatR6");
    });
    for (int n = 1; n <= kGrassClumps; ++n) OnTap(UserData::Key("Grass", n), [this, n] { UseItemSickle(n); });
    OnTap("Goldfish2", [this] { gameManager->ShowTapText("UseItemFishbowlAfter"); });
}

void Room6Controller::StartAnimations() {
    if (UserData::GetFlag("UseItemFishbowl")) {
        // Released on an earlier visit (or the clip was cut off): the fish rests where the clip ends.
        UserData::SetFlag("GoldfishAnimationEnd", true);
        if (goldfishAnimator) goldfishAnimator->SetEnabled(false);
    }
    if (UserData::GetFlag("UseItemBall")) GodAnimation();
}

void Room6Controller::ChangeImagesByFlag() {
    auto hideIf = [this](const char* flag, const char* name) {
        if (UserData::GetFlag(flag)) Named(name).SetActive(false);
    };
    hideIf("GetItemSickle", "Sickle");
    for (int n = 1; n <= kGrassClumps; ++n)
        if (UserData::GetFlag(GrassFlag(n))) Named(UserData::Key("Grass", n)).SetActive(false);
    hideIf("GetItemSword", "Sword");
    if (UserData::GetFlag("UseItemFishbowl")) {
        Named("Ripples").SetActive(true);
        Named("Goldfish1").SetActive(true);
    }
    if (UserData::GetFlag("GoldfishAnimationEnd")) {
        if (auto* s = Named("Ripples").Component<eng::Sprite>()) s->color = {1, 1, 1, 1};
        if (eng::Object* fish = Named("Goldfish1").Get()) {
            fish->position = {92, -382, -24};
            fish->scale = {120, 120, 1};
        }
    }
    if (UserData::GetFlag("GetItemFire")) {
        Named("Goldfish1").SetActive(false);
        Named("Goldfish2").SetActive(true);
    }
    if (UserData::GetFlag("UseItemBall")) {
        Named("God").SetActive(true);
        Named("GodShine").SetActive(true);
    }
}

void Room6Controller::GetItemSickle() {
    if (PickUp(8, "GetItemSickle", false)) ChangeImagesByFlag();
}

void Room6Controller::GetItemSword() {
    if (PickUp(9, "GetItemSword", false)) ChangeImagesByFlag();
}

void Room6Controller::GetItemFire() {
    if (PickUp(11, "GetItemFire", false)) ChangeImagesByFlag();
}

void Room6Controller::UseItemSickle(int grassNumber) {
    if (UserData::selectedItem != 8) {
        gameManager->ShowTapText("UseItemSickleBefore");
        return;
    }
    UserData::SetInt("useCount", UserData::GetInt("useCount") + 1);
    Sound::PlaySE("cutting_cushion", 1);
    UserData::SetFlag(GrassFlag(grassNumber), true);
    // The clumps decide, not the count: a count that drifted (a clump cut twice in an old save, a
    // lost write) neither takes the sickle early nor leaves it in the bag for ever.
    if (AllGrassCut()) gameManager->UseItem(false);
    ChangeImagesByFlag();
}

void Room6Controller::UseItemFishbowl() {
    if (UserData::selectedItem != 10) return;
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemFishbowl", true);
    gameManager->ShowTapText("UseItemFishbowl");
    if (goldfishAnimator) goldfishAnimator->SetTrigger("Show");
    ChangeImagesByFlag();
}

void Room6Controller::GodAnimation() {
    eng::Tween::LocalRotate(Named("GodShine"), 360, 8.0f, eng::RotateMode::FullTurns)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1);
    eng::ObjRef god = Named("God");
    eng::Sequence::Create(god)
        .AppendInterval(0.2f)
        .Append(eng::Tween::LocalMove(god, {0, 20, -30}, 2.0f))
        .AppendInterval(0.2f)
        .Append(eng::Tween::LocalMove(god, {0, 0, -30}, 2.0f))
        .SetLoops(-1);
}

void Room6Controller::OnClickGod() {
    if (UserData::GetFlag("GetItemPropeller")) {
        gameManager->ShowTapText("GetItemPropellerAfter");
        return;
    }
    // The god's words end by giving the propeller: with a full bag the player hears them once
    // there is room for it.
    if (UserData::GetFlag("ItemMax")) {
        gameManager->IsItemMax();
        return;
    }
    gameManager->ShowTapText("GetItemPropeller");
}

// --- the goldfish's clip ---

GoldfishAnimationController::GoldfishAnimationController() {
    Hook("StartAnimation", [this] { StartAnimation(); });
    Hook("EndAnimation", [this] { EndAnimation(); });
    Hook("ShowText", [this] { ShowText(); });
    Hook("HideText", [this] { HideText(); });
    FinishedBy("GoldfishShow", "EndAnimation");
}

Room6Controller* GoldfishAnimationController::Room() const {
    eng::Object* parent = GetObject() ? GetObject()->Parent() : nullptr;
    return parent ? parent->GetComponent<Room6Controller>() : nullptr;
}

void GoldfishAnimationController::StartAnimation() {
    UserData::isAnimation = true;
    Sound::PlaySE("sakana-haneru", 1);
    if (auto* gm = GameManager::Find()) gm->SetArrow("N");
}

void GoldfishAnimationController::EndAnimation() {
    UserData::isAnimation = false;
    UserData::SetFlag("GoldfishAnimationEnd", true);
    if (auto* a = Animator()) a->SetEnabled(false);
    if (auto* room = Room()) room->ChangeImagesByFlag();
    if (auto* gm = GameManager::Find()) gm->SetArrow("B");
}
