#include "game/rooms/room8/Room8Controller.h"

#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(Room8Controller);
REQUIRE_NAMES(Room8Controller, {"FloorHole", "WoodBox", "Shouji1", "Shouji2", "Still", "Tansu", "Mouse1", "Mouse2",
                                "MouseShadow", "Fukidashi1", "Fukidashi2"});

void Room8Controller::BindTaps() {
    auto unlessAnimating = [](std::function<void()> fn) {
        return [fn = std::move(fn)] {
            if (!UserData::isAnimation) fn();
        };
    };
    OnTap("FloorHole", unlessAnimating([this] {
              UserData::nowRoomNumber = 2;
              gameManager->ChangeRoom(2);
          }));
    OnTap("WoodBox", unlessAnimating([this] { gameManager->ShowDetail("MouseBox"); }));
    OnTap("Shouji2", unlessAnimating([this] { gameManager->ShowDetail("Shouji"); }));
    OnTap("Tansu", unlessAnimating([this] { gameManager->ShowDetail("Tansu"); }));
    OnTap("Shouji1", [this] { OnClickShouji(); });
    OnTap("Still", [this] { StillFadeOut(); });
    OnTap("Mouse1", [this] { UseItemGold(); });
    OnTap("Fukidashi2", [this] { GetItemDish(); });
    OnTap("Mouse2", [this] {
        if (UserData::GetFlag("GetItemDish")) gameManager->ShowTapText("OnClickMouse");
    });
}

void Room8Controller::ChangeImagesByFlag() {
    if (UserData::GetFlag("OnClickShouji")) {
        Named("Shouji1").SetActive(false);
        Named("Shouji2").SetActive(true);
    }
    if (UserData::GetFlag("UseItemGold")) {
        Named("Mouse1").SetActive(false);
        Named("Mouse2").SetActive(true);
        if (eng::Object* mouse = Named("Mouse2").Get()) mouse->position = kMouseOffer;
        Named("Fukidashi1").SetActive(false);
        Named("Fukidashi2").SetActive(true);
    }
    if (UserData::GetFlag("GetItemDish")) Named("Fukidashi2").SetActive(false);
}

void Room8Controller::PlayBlocking(eng::Tween animation, std::function<void()> onDone) {
    ++blocking_;
    UserData::isAnimation = true;
    animation.OnComplete([this, onDone = std::move(onDone)] {
        if (--blocking_ == 0) UserData::isAnimation = false;
        if (onDone) onDone();
    });
}

void Room8Controller::OnDestroy() {
    // A view destroyed mid-animation (a scene change) must not leave the guard set behind it.
    if (blocking_ > 0) UserData::isAnimation = false;
    blocking_ = 0;
    ViewControllerOf::OnDestroy();
}

void Room8Controller::OnClickShouji() {
    Sound::PlaySE("Katudon", 1);
    eng::ObjRef still = Named("Still");
    still.SetActive(true);
    PlayBlocking(eng::Tween::Fade(still, 1, 1.0f), [this] {
        UserData::SetFlag("OnClickShouji", true);
        ChangeImagesByFlag();
    });
}

void Room8Controller::StillFadeOut() {
    eng::ObjRef still = Named("Still");
    still.SetActive(true);
    // Not blocking: the still fading out does not hold the player in the room.
    eng::Tween::Fade(still, 0, 1.0f).OnComplete([still]() mutable { still.SetActive(false); });
}

void Room8Controller::UseItemGold() {
    if (UserData::selectedItem != 25) {
        Named("Fukidashi1").SetActive(true);
        gameManager->ShowTapText("UseItemGoldBefore");
        return;
    }
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemGold", true);
    MouseAnimation();
}

void Room8Controller::MouseAnimation() {
    eng::ObjRef mouse = Named("Mouse2");
    Named("Fukidashi1").SetActive(false);
    Named("Mouse1").SetActive(false);
    mouse.SetActive(true);
    eng::ObjRef shadow = Named("MouseShadow");
    auto seq = eng::Sequence::Create(mouse);
    seq.AppendInterval(0.5f)
        .Append(eng::Tween::LocalMove(mouse, kMouseHop, 0.2f))
        .Append(eng::Tween::LocalMove(mouse, kMouseLanding, 0.5f))
        .AppendCallback([shadow]() mutable { shadow.SetActive(true); })
        .AppendInterval(0.5f)
        .Append(eng::Tween::LocalMove(mouse, kMouseOffer, 0.8f));
    PlayBlocking(seq, [this] { Named("Fukidashi2").SetActive(true); });
}

void Room8Controller::GetItemDish() {
    if (PickUp(26, "GetItemDish", false)) ChangeImagesByFlag();
}
