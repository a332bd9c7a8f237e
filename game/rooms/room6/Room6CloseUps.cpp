#include "game/rooms/room6/Room6CloseUps.h"

#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(DetailGlassController);
REGISTER_CONTROLLER(DetailTempleController);
REQUIRE_NAMES(DetailGlassController, {"ButtonBatsu", "Base", "Leaf", "Ripples"});
REQUIRE_NAMES(DetailTempleController, {"ButtonBatsu", "DoorClose", "DoorOpen", "Ball", "BallCenter", "Shine"});

// --- the glass ---

void DetailGlassController::BindTaps() { OnTap("Base", [this] { UseItemLeaf(); }); }

void DetailGlassController::StartAnimations() {
    ChangeImagesByFlag();
    if (UserData::GetFlag("UseItemLeaf")) LeafMove();
}

void DetailGlassController::ChangeImagesByFlag() {
    if (!UserData::GetFlag("UseItemLeaf")) return;
    Named("Leaf").SetActive(true);
    Named("Ripples").SetActive(true);
}

void DetailGlassController::UseItemLeaf() {
    if (UserData::selectedItem == 15) {
        gameManager->UseItem(false);
        UserData::SetFlag("UseItemLeaf", true);
        Sound::PlaySE("water_drop", 1);
        LeafMove();
        return;
    }
    if (!UserData::GetFlag("UseItemLeaf")) gameManager->ShowTapText("UseItemLeafBefore");
}

void DetailGlassController::LeafMove() {
    if (UserData::GetFlag("WoodBoxQuestClear")) return;
    eng::ObjRef leaf = Named("Leaf");
    // Up, back, down, back, right, back, left, back: the order of the wooden box's buttons.
    static const eng::Vec3 kDrift[] = {{0, 150, -6}, {0, 0, -6}, {0, -150, -6}, {0, 0, -6},
                                       {150, 0, -6}, {0, 0, -6}, {-150, 0, -6}, {0, 0, -6}};
    auto seq = eng::Sequence::Create(leaf);
    seq.SetDelay(1.0f).OnStart([this] { ChangeImagesByFlag(); });
    for (const eng::Vec3& to : kDrift) seq.Append(eng::Tween::LocalMove(leaf, to, 0.5f));
}

// --- the shrine ---

void DetailTempleController::BindTaps() {
    BindCloseButton(true);
    OnTap("DoorClose", [this] { TempleDoorOpen(); });
    OnTap("Ball", [this] { UseItemBall(); });
    OnTap("Shine", [this] {
        if (!UserData::isAnimation) gameManager->HideDetail();
    });
}

void DetailTempleController::ChangeImagesByFlag() {
    if (!UserData::GetFlag("UseItemBall")) return;
    Named("DoorClose").SetActive(false);
    Named("DoorOpen").SetActive(true);
    Named("BallCenter").SetActive(true);
    Named("Shine").SetActive(true);
}

void DetailTempleController::TempleDoorOpen() {
    Named("DoorClose").SetActive(false);
    Named("DoorOpen").SetActive(true);
}

void DetailTempleController::UseItemBall() {
    if (UserData::GetFlag("UseItemBall")) return;
    if (UserData::selectedItem != 20) {
        gameManager->ShowTapText("UseItemBallBefore");
        return;
    }
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemBall", true);
    ChangeImagesByFlag();
    Sound::PlaySE("holy", 1);
    UserData::isAnimation = true;
    ShowShine();
}

void DetailTempleController::ShowShine() {
    eng::Tween::Fade(Named("Shine"), 1, 1.0f).SetDelay(0.5f).OnComplete([] { UserData::isAnimation = false; });
}
