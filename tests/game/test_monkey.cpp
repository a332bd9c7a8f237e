// Random taps all over the screen from the title on, and in every room from saved states along the
// story: the game never crashes, never stays black, never leaves a scene half loaded and never
// leaves the player where no tap leads on.
#include <gtest/gtest.h>

#include <random>

#include "GameFixture.h"
#include "game/services/Settings.h"

namespace {

using Monkey = GameFixture;

void Tappable(eng::Object* o, std::vector<eng::Object*>& out) {
    if (o->IsDestroyed() || !o->ActiveSelf()) return;
    if (o->GetComponent<eng::HitArea>()) out.push_back(o);
    for (auto& c : o->Children()) Tappable(c.get(), out);
}

TEST_F(Monkey, RandomTapsNeverLeaveTheGameStuck) {
    Settings::Load(ESCAPE_CONTENT_DIR, "");
    std::mt19937 rng(20261222);
    std::uniform_real_distribution<float> x(-540, 540), y(-960, 960);
    std::uniform_int_distribution<int> gap(0, 12);
    world->LoadScene("TitleScene");
    int blackFrames = 0, worstBlack = 0;
    std::set<std::string> scenes;
    for (int frame = 0; frame < 12000; ++frame) {
        if (gap(rng) == 0) {
            // Half the taps anywhere, half on something that can be tapped, as a player would.
            float px = x(rng), py = y(rng);
            std::vector<eng::Object*> targets;
            for (auto& r : world->Roots()) Tappable(r.get(), targets);
            if (!targets.empty() && rng() % 2) {
                eng::Object* t = targets[rng() % targets.size()];
                world->HitCentre(t, &px, &py);
            }
            world->QueuePointerDown(px, py);
            world->QueuePointerUp(px, py);
        }
        Step();
        scenes.insert(world->SceneName());
        blackFrames = BlackOutController::isBlackOuting ? blackFrames + 1 : 0;
        worstBlack = std::max(worstBlack, blackFrames);
        ASSERT_LE(blackFrames, 120) << "the screen stayed black, frame " << frame;
        ASSERT_GE(world->pendingSetups, 0);
    }
    // The taps got somewhere: through the story into the game.
    EXPECT_TRUE(scenes.count("GameScene"));
    EXPECT_LE(worstBlack, 40);
}

// Saved states along the story: the flags and bag of a player who got that far, and the rooms open
// to them.
struct StoryPoint {
    const char* name;
    std::vector<std::pair<const char*, int>> keys;
    std::vector<int> rooms;
};

const std::vector<StoryPoint>& StoryPoints() {
    static const std::vector<StoryPoint> points = [] {
        std::vector<StoryPoint> p;
        p.push_back({"a new game", {{"TutorialFinish", 1}, {"GameStart", 1}}, {1, 2, 3, 4, 5}});
        StoryPoint garden = p.back();
        garden.name = "the garden open";
        for (const char* k : {"GetItemHandkerchief", "UseItemHandkerchief", "GetItemWater", "GetItemButtonAsh",
                              "ItemSynthesis4Get", "UseItemButtonAsh", "ShelfButtonQuestClear", "OnClickTeaPot",
                              "LowShelfDoorOpen", "RaccoonAnimationEnd", "RaccoonMove", "GetItemRod",
                              "WindowBottomQuestClear", "GetItemRamen", "UseItemRamen", "UseItemRod",
                              "OnClickTrapBefore", "OnClickTrap", "OnClickTrapEnd", "DoorQuestClear"})
            garden.keys.push_back({k, 1});
        garden.keys.insert(garden.keys.end(), {{"Item1", 8}, {"Item2", 15}, {"ItemCount", 2}});
        garden.rooms = {1, 2, 3, 4, 5, 6, 7};
        p.push_back(garden);
        StoryPoint bear = garden;
        bear.name = "the bear";
        for (const char* k : {"GetItemSickle", "UseItemSickle1", "UseItemSickle2", "UseItemSickle3", "UseItemSickle4",
                              "GetItemSword", "UseItemSword", "ShelfDoorQuestClear", "GetItemFishbowl",
                              "UseItemFishbowl", "GoldfishAnimationEnd", "GetItemFire", "UseItemFire",
                              "GetItemGrilledFish", "VisitedR6"})
            bear.keys.push_back({k, 1});
        bear.keys.insert(bear.keys.end(), {{"useCount", 4}, {"Item1", 12}, {"Item2", 15}, {"ItemCount", 2}});
        bear.rooms = {4, 6, 7};
        p.push_back(bear);
        StoryPoint attic = bear;
        attic.name = "the attic open";
        for (const char* k : {"UseItemFish", "BattleEnd", "GetItemHairRestorer", "GetItemWood", "GetItemLeaf",
                              "UseItemLeaf", "WoodBoxQuestClear", "GetItemScissors", "UseItemHairTonic",
                              "GetItemHair", "SynthesisItemBrush", "ItemSynthesis18Get", "GetItemInk", "UseItemInk",
                              "GetItemBall", "UseItemBall", "GetItemPropeller", "UseItemPropeller"})
            attic.keys.push_back({k, 1});
        attic.keys.insert(attic.keys.end(), {{"Item1", 23}, {"Item2", 25}, {"ItemCount", 2}});
        attic.rooms = {1, 2, 3, 4, 5, 6, 7, 8};
        p.push_back(attic);
        StoryPoint box = attic;
        box.name = "the last lock";
        for (const char* k : {"ToolBoxQuestClear", "OnClickToolBox", "GetItemMagnet", "UseItemMagnet", "GetItemKey",
                              "UseItemKey", "GetItemBar", "UseItemBar", "GetItemGold", "UseItemGold", "GetItemDish",
                              "UseItemDish", "OnClickShouji"})
            box.keys.push_back({k, 1});
        box.keys.insert(box.keys.end(), {{"Item1", 0}, {"Item2", 0}, {"ItemCount", 0}, {"MouseBoxQuestNumber1", 6},
                                         {"MouseBoxQuestNumber2", 2}, {"MouseBoxQuestNumber3", 3}});
        box.rooms = {1, 2, 8};
        p.push_back(box);
        StoryPoint treasure = box;
        treasure.name = "the treasure found";
        for (const char* k : {"MouseBoxQuestClear", "OnClickMouseBox", "OnClickBook", "GetItemBag"})
            treasure.keys.push_back({k, 1});
        treasure.keys.insert(treasure.keys.end(), {{"Item1", 27}, {"ItemCount", 1}});
        treasure.rooms = {1, 8};
        p.push_back(treasure);
        return p;
    }();
    return points;
}

class HouseMonkey : public GameFixture {
public:
    std::mt19937 rng{20261223};
    // Loads the game at point (damaged or not) in room, taps at random, then looks for a way on.
    void RunFrom(const StoryPoint& point, bool damaged, int room, int frames, const std::string& where);

    // Random taps, half of them on something tappable; fails if the screen stays black or the
    // animation guard stays up far longer than any animation of the game.
    void RandomTaps(int frames, const std::string& where) {
        std::uniform_real_distribution<float> x(-540, 540), y(-960, 960);
        std::uniform_int_distribution<int> gap(0, 10);
        int black = 0, guarded = 0;
        for (int f = 0; f < frames; ++f) {
            if (gap(rng) == 0) {
                float px = x(rng), py = y(rng);
                std::vector<eng::Object*> targets;
                for (auto& r : world->Roots()) Tappable(r.get(), targets);
                if (!targets.empty() && rng() % 2) world->HitCentre(targets[rng() % targets.size()], &px, &py);
                world->QueuePointerDown(px, py);
                world->QueuePointerUp(px, py);
            }
            Step();
            black = BlackOutController::isBlackOuting ? black + 1 : 0;
            guarded = UserData::isAnimation ? guarded + 1 : 0;
            ASSERT_LE(black, 120) << where << ": the screen stayed black, frame " << f;
            ASSERT_LE(guarded, 60 * 20) << where << ": isAnimation stayed set, frame " << f;
            ASSERT_GE(world->pendingSetups, 0);
        }
    }
    bool TapIfActive(const std::string& name) {
        auto all = world->FindAll(name);
        for (auto it = all.rbegin(); it != all.rend(); ++it)  // the front-most first
            if (eng::Object* o = *it; o->ActiveInHierarchy() && o->GetComponent<eng::HitArea>()) {
                float px, py;
                if (!world->HitCentre(o, &px, &py)) continue;
                world->QueuePointerDown(px, py);
                world->QueuePointerUp(px, py);
                Step();
                return true;
            }
        return false;
    }
    void Calm() {
        for (int i = 0; i < 60 * 30 && (BlackOutController::isBlackOuting || world->pendingSetups > 0 ||
                                        world->SceneLoadPending() || UserData::isAnimation);
             ++i)
            Step();
        StepSeconds(1.1f);  // past the tap guards and the button lock
    }
    bool PlainRoom() {
        return world->SceneName() == "GameScene" && !UserData::isDetail && !UserData::showPopup &&
               !Active("TextArea") && !Active("Popup_ItemMax") && !Active("Popup_GetItem") && !Active("AdInterstitial");
    }
    // From wherever the taps left the player, the ordinary ways out lead back to a room, and that
    // room has an exit that works.
    void ExpectAWayOn(const std::string& where) {
        // The hint screen's own tutorial button comes after its back button: it opens the popup again.
        static const char* waysOut[] = {"AdVideoClose", "AdClose",   "ButtonClose",    "TextArea",   "ButtonBatsu",
                                        "DownButton",   "ButtonMenu", "ButtonBack",    "ButtonTutorial", "ButtonOk",
                                        "ButtonContinue", "ButtonNext", "ButtonTop",   "ButtonYes",  "ButtonStart"};
        for (int attempt = 0; attempt < 60; ++attempt) {
            Calm();
            if (PlainRoom()) break;
            if (Active("AdVideo") && !Active("AdVideoClose")) {
                StepSeconds(1);  // a video is the way on only when it runs to its reward: no early close
                continue;
            }
            bool tapped = false;
            for (const char* n : waysOut)
                if (TapIfActive(n)) {
                    tapped = true;
                    break;
                }
            if (!tapped) StepSeconds(1);  // a video card counting down, a page turning
        }
        if (!PlainRoom()) {
            std::vector<eng::Object*> targets;
            for (auto& r : world->Roots()) Tappable(r.get(), targets);
            std::string names;
            for (auto* t : targets) names += " " + t->Name();
            FAIL() << where << ": no way back to a room from scene " << world->SceneName() << "; tappable:" << names;
        }
        int from = UserData::nowRoomNumber;
        bool tapped = TapIfActive(from == 8 ? "FloorHole" : "LeftButton") || TapIfActive("RightButton") ||
                      TapIfActive("DownButton");
        ASSERT_TRUE(tapped) << where << ": room " << from << " shows no exit";
        Calm();
        EXPECT_NE(UserData::nowRoomNumber, from) << where << ": the exit of room " << from << " led nowhere";
    }
};

// Every other flag of the point holds a value no flag can have, the bag and the lock panels hold
// numbers out of range: what an edited or damaged store may give the game.
void Damage(const StoryPoint& point) {
    bool odd = false;
    for (auto& [key, value] : point.keys)
        if (value == 1 && (odd = !odd)) UserData::SetInt(key, 7);
    for (auto& [key, value] : std::vector<std::pair<const char*, int>>{
             {"Item1", 99}, {"Item2", -3}, {"Item4", 27}, {"ItemCount", 9}, {"ItemMax", -1},
             {"MouseBoxQuestNumber2", 57}, {"WindowBottomQuestNumber1", -2}, {"DoorQuestNumber3", 40},
             {"ShelfDoorQuestNumber4", 9}, {"StandQuestAnswer5", 3}, {"useCount", -8}})
        UserData::SetInt(key, value);
}

void HouseMonkeyRun(HouseMonkey& t, bool damaged, int frames) {
    Settings::Load(ESCAPE_CONTENT_DIR, "");
    for (const StoryPoint& point : StoryPoints())
        for (int room : point.rooms) {
            std::string where = std::string(point.name) + (damaged ? " (damaged)" : "") + ", room " +
                                std::to_string(room);
            SCOPED_TRACE(where);
            t.RunFrom(point, damaged, room, frames, where);
            if (::testing::Test::HasFatalFailure()) return;
        }
}

void HouseMonkey::RunFrom(const StoryPoint& point, bool damaged, int room, int frames, const std::string& where) {
    store->DeleteAll();
    UserData::ResetRuntimeValues();
    for (auto& [key, value] : point.keys) UserData::SetInt(key, value);
    if (damaged) Damage(point);
    // The game screen keeps the room it is given when it comes back from the hint screen.
    UserData::SetFlag("IsHint", true);
    UserData::nowRoomNumber = room;
    world->LoadScene("GameScene");
    Step(3);
    Calm();
    ASSERT_EQ(UserData::nowRoomNumber, room);
    RandomTaps(frames, where);
    if (HasFatalFailure()) return;
    ExpectAWayOn(where);
}

TEST_F(HouseMonkey, RandomTapsInEveryRoomAlongTheStoryLeaveAWayOn) { HouseMonkeyRun(*this, false, 2400); }

TEST_F(HouseMonkey, ADamagedStoreAnywhereAlongTheStoryNeverStopsTheGame) { HouseMonkeyRun(*this, true, 1200); }

}  // namespace
