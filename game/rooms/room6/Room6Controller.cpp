/*
 * Runs a room of small item puzzles: cutting grass with the sickle, releasing a goldfish that then
 * yields the lighter, and meeting the god who appears once the ball is used. Taps check the
 * selected item and write flags, and ChangeImagesByFlag turns those flags into pictures through
 * Rules. The goldfish's clip has its own component on a child object, which holds the game while
 * the clip runs and then asks the room to refresh. StartAnimations brings a later visit to the
 * state that the clip would have left.
 */
#include "game/rooms/room6/Room6Controller.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(Room6Controller);
REGISTER_COMPONENT(GoldfishAnimationController);

namespace {
// Rules, UseItemSickle and AllGrassCut all build a clump's flag name here, so what is saved and
// what is read cannot drift apart.
std::string GrassFlag(int n) { return UserData::Key("UseItemSickle", n); }

bool AllGrassCut() {
    // Clumps are numbered from 1 up to and including kGrassClumps, matching the names that Taps
    // and Rules build.
    for (int n = 1; n <= Room6Controller::kGrassClumps; ++n)
        if (!UserData::GetFlag(GrassFlag(n))) return false;
    return true;
}
}  // namespace

void Room6Controller::Prepare() {
    // May come back null; StartAnimations checks for that before using it.
    goldfishAnimator = Named("GoldfishAnimation").Component<eng::Animator>();
    UserData::SetFlag("VisitedR6", true);
    // A save whose four clumps are cut while the sickle is still in the bag has nothing left to cut.
    if (AllGrassCut())
        for (int slot = 1; slot <= GameManager::maxItemCount; ++slot)
            if (GameManager::SlotItem(slot) == item::kSickle) gameManager->LostItem(item::kSickle);
}

TapTable Room6Controller::Taps() {
    TapTable taps = {
        {"Door",
         [this] {
             UserData::nowRoomNumber = 7;
             gameManager->ChangeRoom(7);
         },
         {.waitsForAnimation = true}},
        {"Temple",
         [this] {
             // Once the ball has been used the shrine no longer opens from the room.
             if (!UserData::GetFlag("UseItemBall")) gameManager->ShowDetail("Temple");
         },
         {.waitsForAnimation = true}},
        {"GlassCollider", [this] { gameManager->ShowDetail("Glass"); }, {.waitsForAnimation = true}},
        {"Sickle", [this] { GetItemSickle(); }},
        {"Sword", [this] { GetItemSword(); }},
        {"Pond", [this] { UseItemFishbowl(); }},
        {"Goldfish1", [this] { GetItemFire(); }},
        {"God", [this] { OnClickGod(); }},
        {"WhiteCat",
         [this] {
             gameManager->ShowTapText(UserData::GetFlag("GetItemPropeller") ? "OnClickWhiteCatR6After"
                                                                            : "OnClickWhiteCatR6");
         }},
    };
    // The lambda copies n, so each clump's handler keeps its own number. A captured reference
    // would dangle after the loop.
    for (int n = 1; n <= kGrassClumps; ++n)
        taps.push_back({UserData::Key("Grass", n), [this, n] { UseItemSickle(n); }});
    taps.push_back({"Goldfish2", [this] { gameManager->ShowTapText("UseItemFishbowlAfter"); }});
    return taps;
}

void Room6Controller::StartAnimations() {
    if (UserData::GetFlag("UseItemFishbowl")) {
        // Released on an earlier visit (or the clip was cut off): the fish rests where the clip ends.
        UserData::SetFlag("GoldfishAnimationEnd", true);
        // A running Animator could move the fish away from the resting place that the
        // GoldfishAnimationEnd rule gives it. EndAnimation switches it off for the same reason.
        if (goldfishAnimator) goldfishAnimator->SetEnabled(false);
    }
    if (UserData::GetFlag("UseItemBall")) GodAnimation();
}

// Some objects appear in more than one rule, and their flags stay set together, so the order of
// the rules matters. The rules for the cut grass are built in a loop, one for each clump.
FlagRules Room6Controller::Rules() {
    FlagRules rules = {When("GetItemSickle").Hide("Sickle")};
    for (int n = 1; n <= kGrassClumps; ++n) rules.push_back(When(GrassFlag(n)).Hide(UserData::Key("Grass", n)));
    rules.push_back(When("GetItemSword").Hide("Sword"));
    rules.push_back(When("UseItemFishbowl").Show("Ripples", "Goldfish1"));
    // Where the goldfish's clip leaves the fish, for the visits after it.
    rules.push_back(When("GoldfishAnimationEnd")
                        .Opaque("Ripples")
                        .Place("Goldfish1", {92, -382, -24})
                        .Scale("Goldfish1", {120, 120, 1}));
    // After the lighter is taken, UseItemFishbowl is still set and shows Goldfish1 while this rule
    // hides it. Keep this one later in the list.
    rules.push_back(When("GetItemFire").Hide("Goldfish1").Show("Goldfish2"));
    rules.push_back(When("UseItemBall").Show("God", "GodShine"));
    return rules;
}

void Room6Controller::MoreNames(NameList& names) {
    names.Objects({"GoldfishAnimation"})
        .TapTexts({"GetItemSickle", "GetItemSword", "GetItemFire", "UseItemSickleBefore", "UseItemFishbowl",
                   "UseItemFishbowlAfter", "GetItemPropeller", "GetItemPropellerAfter", "OnClickWhiteCatR6",
                   "OnClickWhiteCatR6After"})
        .Clips({"cutting_cushion", "sakana-haneru"});
}

void Room6Controller::GetItemSickle() {
    if (PickUp(item::kSickle, "GetItemSickle", false)) ChangeImagesByFlag();
}

void Room6Controller::GetItemSword() {
    if (PickUp(item::kSword, "GetItemSword", false)) ChangeImagesByFlag();
}

// Tapping the released fish gives the lighter. The refresh then swaps Goldfish1 for Goldfish2,
// whose tap gives a text instead of an item.
void Room6Controller::GetItemFire() {
    if (PickUp(item::kLighter, "GetItemFire", false)) ChangeImagesByFlag();
}

// Cuts one clump, given by its number from 1. With anything but the sickle selected it shows a
// hint and changes nothing.
void Room6Controller::UseItemSickle(int grassNumber) {
    if (UserData::selectedItem != item::kSickle) {
        gameManager->ShowTapText("UseItemSickleBefore");
        return;
    }
    // The count is kept up to date in the save, but the decision below does not read it.
    UserData::SetInt("useCount", UserData::GetInt("useCount") + 1);
    Sound::PlaySE("cutting_cushion", 1);
    // The flag must be set before AllGrassCut is asked, or the last clump would not count. With
    // clumps 1, 2 and 4 already cut, cutting 3 sets the final flag and the sickle is used up in
    // the same tap.
    UserData::SetFlag(GrassFlag(grassNumber), true);
    // The clumps decide, not the count: a count that drifted (a clump cut twice in an old save, a
    // lost write) neither takes the sickle early nor leaves it in the bag for ever.
    if (AllGrassCut()) gameManager->UseItem(false);
    ChangeImagesByFlag();
}

void Room6Controller::UseItemFishbowl() {
    if (!UseSelected(item::kGoldfish, "UseItemFishbowl", kNoMissText)) return;
    gameManager->ShowTapText("UseItemFishbowl");
    // "Show" has to match the trigger named in the GoldfishAnimationController constructor. If the
    // component is not found, the text and the picture change still happen without the clip.
    if (auto* hooks = Named("GoldfishAnimation").Component<GoldfishAnimationController>()) hooks->Play("Show");
    ChangeImagesByFlag();
}

// Starts two endless loops. The shine makes a full turn in 8 seconds, with linear easing so that
// it does not slow down between turns. The god rises to y 20 and sinks back to 0, and with both
// pauses one round takes 0.2 + 2 + 0.2 + 2 = 4.4 seconds.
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
    // This comes before the full-bag check, so a player who already has the propeller gets the
    // later words even with a full bag.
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
    // No item is given and no flag is written here; this method just starts the words.
    gameManager->ShowTapText("GetItemPropeller");
}

// --- the goldfish's clip ---

GoldfishAnimationController::GoldfishAnimationController() {
    // The strings are the names by which the clip calls these methods, so renaming one means
    // changing the clip too.
    Hooks(this, {
                    {"StartAnimation", &GoldfishAnimationController::StartAnimation},
                    {"EndAnimation", &GoldfishAnimationController::EndAnimation},
                    {"ShowText", &GoldfishAnimationController::ShowText},
                    {"HideText", &GoldfishAnimationController::HideText},
                });
    FinishedBy("Show", "GoldfishShow", "EndAnimation");
}

// Looks exactly one level up, so the animated object must be a direct child of the room's object.
// Returns null otherwise, and EndAnimation checks for it.
Room6Controller* GoldfishAnimationController::Room() const {
    eng::Object* parent = GetObject() ? GetObject()->Parent() : nullptr;
    return parent ? parent->GetComponent<Room6Controller>() : nullptr;
}

// Holds the game and changes the arrows for the length of the clip; EndAnimation must run to undo
// both.
void GoldfishAnimationController::StartAnimation() {
    UserData::isAnimation.Hold(this);
    Sound::PlaySE("sakana-haneru", 1);
    if (auto* gm = GameManager::Find()) gm->SetArrow("N");
}

void GoldfishAnimationController::EndAnimation() {
    UserData::isAnimation.Release(this);
    // The flag goes in before the refresh below, so the rule for it can put the fish at (92, -382,
    // -24) at once. The Animator is switched off in between so that it does not compete with that
    // placement.
    UserData::SetFlag("GoldfishAnimationEnd", true);
    if (auto* a = Animator()) a->SetEnabled(false);
    if (auto* room = Room()) room->ChangeImagesByFlag();
    if (auto* gm = GameManager::Find()) gm->SetArrow("B");
}
