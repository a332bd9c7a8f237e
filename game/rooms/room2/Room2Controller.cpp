/*
 * Runs the room with the white cat: taps open close-ups, give the cat its copter or lead to the
 * attic. Using the copter on the cat starts one long blocking sequence that flies the cat out
 * through the upper-left window and then changes room. The flag rules rebuild the same end state
 * on later visits, with the cat gone and the window open. The opened window and the end of the
 * flight both go through GoToAttic, which lets only the first call pass.
 */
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
    // WindowTopLeft is the panel itself, while WindowTopLeftCollider is the way through it, which
    // the flag rules and OnClickWindowTop switch on once the panel is open.
    return {
        {"WindowTopLeftCollider", [this] { GoToAttic(); }},
        {"BrushSet", [this] { OpenCloseUp("BrushSet"); }},
        {"DollCollider", [this] { OpenCloseUp("Doll"); }},
        {"HangingScrollCollider", [this] { OpenCloseUp("HangingScroll"); }},
        {"WindowBottom", [this] { OpenCloseUp("WindowBottom"); }},
        {"WhiteCat1", [this] { UseItemPropeller(); }},
        {"WindowTopLeft",
         [this] {
             // Once the copter has been used the hint is out of date, so the panel stays silent.
             if (UserData::GetFlag("UseItemPropeller")) return;
             gameManager->ShowTapText("UseItemPropellerBefore");
         },
         {.waitsForAnimation = true}},
    };
}

FlagRules Room2Controller::Rules() {
    // Stages are listed in play order because a later one undoes part of an earlier one:
    // UseItemHairTonic shows Doll2 and GetItemHair hides it again, so with both flags set Doll3 is
    // the doll left in view.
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
    // These four objects appear in neither the tap table nor the rules; WhiteCatAnimation alone
    // looks them up, by these names.
    names.Objects({"WhiteCat2", "WhiteCat3", "Propeller1", "Propeller2"})
        .TapTexts({"UseItemPropellerBefore", "OnClickWhiteCatR2"});
}

void Room2Controller::OpenCloseUp(const std::string& name) {
    // The taps that lead here do not set waitsForAnimation, so this check is what keeps a close-up
    // from opening over the cat's flight.
    if (UserData::isAnimation) return;
    gameManager->ShowDetail(name);
}

void Room2Controller::UseItemPropeller() {
    // With anything but the copter selected the flight must not start, and the cat's own line is
    // passed as the text for that case.
    if (!UseSelected(item::kBambooCopter, "UseItemPropeller", "OnClickWhiteCatR2")) return;
    WhiteCatAnimation();
}

void Room2Controller::WhiteCatAnimation() {
    eng::ObjRef cat = Named("WhiteCat");
    // Builds a callback that looks the object up when it runs, not when the sequence is put
    // together. It keeps the bare name pointer, which is fine for string literals but would dangle
    // with a temporary string.
    auto set = [this](const char* name, bool on) { return [this, name, on] { Named(name).SetActive(on); }; };
    // Each step follows the one before it; the whole flight takes 6.8 s, which hold the arrows,
    // the bag, the hint and the close-ups.
    auto seq = eng::Sequence::Create(GetObject());
    seq.OnStart(set("Propeller1", true));
    seq.AppendInterval(1.0f);  // the copter spins up on the sitting cat
    seq.AppendCallback(set("WhiteCat1", false))
        .AppendCallback(set("WhiteCat2", true))
        .AppendCallback(set("Propeller1", false))
        .AppendCallback(set("Propeller2", true));
    seq.AppendInterval(1.0f);  // 2 s: the cat lifts off and its shadow goes
    seq.Append(eng::Tween::LocalMove(cat, {0, 50, -18}, 0.5f)).Join(eng::Tween::Fade(Named("Shadow"), 0, 0.5f));
    seq.AppendInterval(0.5f);  // 3 s: it turns to fly
    seq.AppendCallback(set("WhiteCat2", false)).AppendCallback(set("WhiteCat3", true));
    seq.AppendInterval(0.5f);
    seq.Append(eng::Tween::LocalMove(cat, {100, 255, -18}, 1.0f));
    seq.AppendInterval(0.5f);  // 5 s: the window slides open as the cat makes for it
    // The slide is a separate tween of 0.5 s, so it runs from 5 s to 5.5 s beside the cat's next
    // move. From then on the window can be tapped, 1.3 s before the flight ends.
    seq.AppendCallback([this] { OnClickWindowTop(); });
    seq.Append(eng::Tween::LocalMove(cat, {230, 255, -18}, 0.5f));
    seq.AppendInterval(0.5f);
    seq.Append(eng::Tween::LocalMove(cat, {180, 255, -18}, 0.3f));
    seq.Append(eng::Tween::Fade(Named("WhiteCat3"), 0, 0.5f)).Join(eng::Tween::Fade(Named("Propeller2"), 0, 0.5f));
    seq.AppendCallback([this] { AnimationChangeRoom(); });  // 6.8 s: off into the attic
    PlayBlocking(seq);
}

void Room2Controller::OnClickWindowTop() {
    eng::ObjRef window = Named("WindowTopLeft");
    eng::Object* w = window.Get();
    if (!w) return;
    // Keeps the panel's own depth and moves it to the same x that the flag rule places it at, so
    // the slide and a later visit agree. The way to the attic opens only when the slide is done.
    eng::Tween::LocalMove(window, {kWindowOpenX, 0, w->position.z}, 0.5f).OnComplete([this] {
        Named("WindowTopLeftCollider").SetActive(true);
    });
}

void Room2Controller::AnimationChangeRoom() { GoToAttic(); }

void Room2Controller::GoToAttic() {
    // A tap on the open window during the last part of the flight gets here first;
    // AnimationChangeRoom then finds the mark set and does not ask for a second room change.
    if (leavingForAttic_) return;
    leavingForAttic_ = true;
    UserData::nowRoomNumber = kAttic;
    gameManager->ChangeRoom(kAttic);
}
