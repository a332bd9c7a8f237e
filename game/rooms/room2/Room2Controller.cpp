#include "game/rooms/room2/Room2Controller.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/services/Analytics.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(Room2Controller);
REQUIRE_NAMES(Room2Controller,
              {"BrushSet", "DollCollider", "Doll1", "Doll2", "Doll3", "HangingScrollCollider", "HangingScroll1",
               "HangingScroll2", "Ball", "WindowBottom", "Ramen", "Dish1", "Dish2", "WhiteCat", "WhiteCat1",
               "WhiteCat2", "WhiteCat3", "Propeller1", "Propeller2", "Shadow", "WindowTopLeft",
               "WindowTopLeftCollider"});

namespace {
// Where the upper-left panel rests once slid open, in the units of its rail.
constexpr float kWindowOpenX = 1.3f;
}  // namespace

Room2Controller::Room2Controller() : ViewControllerOf(Kind::Room, kArrows, false) {}

void Room2Controller::Prepare() { Analytics::Send("Room2"); }

void Room2Controller::BindTaps() {
    OnTap("WindowTopLeftCollider", [this] { GoToAttic(); });
    OnTap("BrushSet", [this] { OpenCloseUp("BrushSet"); });
    OnTap("DollCollider", [this] { OpenCloseUp("Doll"); });
    OnTap("HangingScrollCollider", [this] { OpenCloseUp("HangingScroll"); });
    OnTap("WindowBottom", [this] { OpenCloseUp("WindowBottom"); });
    OnTap("WhiteCat1", [this] { UseItemPropeller(); });
    OnTap("WindowTopLeft", [this] {
        if (UserData::isAnimation || UserData::GetFlag("UseItemPropeller")) return;
        gameManager->ShowTapText("UseItemPropellerBefore");
    });
}

void Room2Controller::OpenCloseUp(const std::string& name) {
    if (UserData::isAnimation) return;
    gameManager->ShowDetail(name);
}

void Room2Controller::ChangeImagesByFlag() {
    auto show = [this](const char* name, bool on) { Named(name).SetActive(on); };
    if (UserData::GetFlag("GetItemRamen")) show("Ramen", false);
    if (UserData::GetFlag("UseItemHairTonic")) {
        show("Doll1", false);
        show("Doll2", true);
    }
    if (UserData::GetFlag("GetItemHair")) {
        show("Doll2", false);
        show("Doll3", true);
    }
    if (UserData::GetFlag("UseItemInk")) {
        show("HangingScroll1", false);
        show("HangingScroll2", true);
    }
    if (UserData::GetFlag("GetItemBall")) show("Ball", false);
    if (UserData::GetFlag("UseItemPropeller")) {
        show("WhiteCat", false);
        show("Shadow", false);
        show("WindowTopLeftCollider", true);
        if (eng::Object* w = Named("WindowTopLeft").Get()) w->position = {kWindowOpenX, 0, w->position.z};
    }
    if (UserData::GetFlag("UseItemDish")) {
        show("Dish1", false);
        show("Dish2", true);
    }
}

void Room2Controller::UseItemPropeller() {
    if (UserData::selectedItem != kPropeller) {
        gameManager->ShowTapText("OnClickWhiteCatR2");
        return;
    }
    gameManager->UseItem(false);
    UserData::SetFlag("UseItemPropeller", true);
    WhiteCatAnimation();
}

void Room2Controller::WhiteCatAnimation() {
    eng::ObjRef cat = Named("WhiteCat");
    auto set = [this](const char* name, bool on) { return [this, name, on] { Named(name).SetActive(on); }; };
    auto seq = eng::Sequence::Create(GetObject());
    seq.OnStart([set] {
        UserData::isAnimation = true;
        set("Propeller1", true)();
    });
    seq.InsertCallback(1.0f, set("WhiteCat1", false));
    seq.InsertCallback(1.0f, set("WhiteCat2", true));
    seq.InsertCallback(1.0f, set("Propeller1", false));
    seq.InsertCallback(1.0f, set("Propeller2", true));
    seq.Append(eng::Tween::LocalMove(cat, {0, 50, -18}, 0.5f).SetDelay(1.0f));
    seq.Join(eng::Tween::Fade(Named("Shadow"), 0, 0.5f));
    seq.InsertCallback(3.0f, set("WhiteCat2", false));
    seq.InsertCallback(3.0f, set("WhiteCat3", true));
    seq.Append(eng::Tween::LocalMove(cat, {100, 255, -18}, 1.0f).SetDelay(0.5f));
    seq.Append(eng::Tween::LocalMove(cat, {230, 255, -18}, 0.5f).SetDelay(0.5f));
    seq.InsertCallback(5.0f, [this] { OnClickWindowTop(); });
    seq.Append(eng::Tween::LocalMove(cat, {180, 255, -18}, 0.3f).SetDelay(0.5f));
    seq.Append(eng::Tween::Fade(Named("WhiteCat3"), 0, 0.5f));
    seq.Join(eng::Tween::Fade(Named("Propeller2"), 0, 0.5f));
    seq.InsertCallback(6.8f, [this] { AnimationChangeRoom(); });
    seq.OnComplete([] { UserData::isAnimation = false; });
}

void Room2Controller::OnClickWindowTop() {
    eng::ObjRef window = Named("WindowTopLeft");
    eng::Object* w = window.Get();
    if (!w) return;
    eng::Tween::LocalMove(window, {kWindowOpenX, 0, w->position.z}, 0.5f).OnComplete([this] {
        Named("WindowTopLeftCollider").SetActive(true);
    });
}

void Room2Controller::AnimationChangeRoom() { GoToAttic(); }

void Room2Controller::GoToAttic() {
    if (leavingForAttic_) return;
    leavingForAttic_ = true;
    UserData::nowRoomNumber = kAttic;
    gameManager->ChangeRoom(kAttic);
}
