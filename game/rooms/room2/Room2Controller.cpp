#include "game/rooms/room2/Room2Controller.h"

#include "engine/anim/Tween.h"
#include "game/services/Analytics.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(Room2Controller);

namespace {
// Where the upper-left panel rests once slid open, in the units of its rail.
constexpr float kWindowOpenX = 1.3f;
}  // namespace

void Room2Controller::BeforeActivation() { Analytics::Send("Room2"); }

TapTable Room2Controller::Taps() {
    return {
        {"WindowTopLeftCollider", [this] { GoToAttic(); }},
        {"BrushSet", [this] { OpenCloseUp("BrushSet"); }},
        {"DollCollider", [this] { OpenCloseUp("Doll"); }},
        {"HangingScrollCollider", [this] { OpenCloseUp("HangingScroll"); }},
        {"WindowBottom", [this] { OpenCloseUp("WindowBottom"); }},
        {"WhiteCat1", [this] { UseItemPropeller(); }},
        {"WindowTopLeft",
         [this] {
             if (UserData::GetFlag("UseItemPropeller")) return;
             gameManager->ShowTapText("UseItemPropellerBefore");
         },
         {.waitsForAnimation = true}},
    };
}

FlagRules Room2Controller::Rules() {
    return {
        When("GetItemRamen").Hide("Ramen"),
        When("UseItemHairTonic").Hide("Doll1").Show("Doll2"),
        When("GetItemHair").Hide("Doll2").Show("Doll3"),
        When("UseItemInk").Hide("HangingScroll1").Show("HangingScroll2"),
        When("GetItemBall").Hide("Ball"),
        When("UseItemPropeller")
            .Hide("WhiteCat", "Shadow")
            .Show("WindowTopLeftCollider")
            .Place("WindowTopLeft", kWindowOpenX, 0),
        When("UseItemDish").Hide("Dish1").Show("Dish2"),
    };
}

void Room2Controller::MoreNames(NameList& names) {
    names.Objects({"WhiteCat2", "WhiteCat3", "Propeller1", "Propeller2"})
        .TapTexts({"UseItemPropellerBefore", "OnClickWhiteCatR2"});
}

void Room2Controller::OpenCloseUp(const std::string& name) {
    if (UserData::isAnimation) return;
    gameManager->ShowDetail(name);
}

void Room2Controller::UseItemPropeller() {
    if (UserData::selectedItem != item::kBambooCopter) {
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
    seq.OnStart(set("Propeller1", true));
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
    // The 6.8 s of the flight hold the arrows, the bag, the hint and the close-ups.
    PlayBlocking(seq);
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
