// Rooms 6 and 7: the sickle follows the clumps, the god's propeller only when it fits, clips that
// always finish, and the bear fight decided by its first command with one scene change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CaseName.h"
#include "GameFixture.h"
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "game/rooms/room6/Room6Controller.h"
#include "game/rooms/room7/GameOverAnimationController.h"
#include "game/rooms/room7/Room7Controller.h"
#include "game/tables/Items.h"

namespace {

// Shared by the sickle, goldfish and bear tests below. They write items and flags into UserData
// before calling Enter, so the room is built from that save.
class Rooms67 : public GameFixture {
protected:
    // Sets the room number before ChangeRoom so the two agree, then settles, so a test starts with
    // no fade or animation still running.
    GameManager* Enter(int room) {
        gm = EnterGame();
        UserData::nowRoomNumber = room;
        gm->ChangeRoom(room);
        Settle();
        return gm;
    }
    // Gives null both when the view is missing and when it has no such component. A room change
    // builds the view anew, so a pointer from before it must be fetched again.
    template <class C> C* Controller(const std::string& view) {
        eng::Object* o = world->FindObject(view);
        return o ? o->GetComponent<C>() : nullptr;
    }
    // Searches the six slots from the left and returns the first match. Slots count from 1, so 0
    // is free to mean that the item is not in the bag.
    int SlotOf(int item) {
        for (int s = 1; s <= 6; ++s)
            if (UserData::GetItemNumber(s) == item) return s;
        return 0;
    }
    GameManager* gm = nullptr;
};

// One save and the cuts made on it. The count and the clumps already cut may disagree on purpose,
// but cutBefore and cuts together name each of the clumps 1 to 4 once, so the last cut is the last
// clump.
struct SickleCuts {
    const char* what;
    int savedCount;              // "useCount" before the cuts
    std::vector<int> cutBefore;  // clumps already cut in the save
    std::vector<int> cuts;       // clumps cut now, in order
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SickleCuts. Without it a failure would print the raw bytes of the struct.
void PrintTo(const SickleCuts& c, std::ostream* os) { *os << c.what; }

class Sickle : public Rooms67, public ::testing::WithParamInterface<SickleCuts> {};

// The clump flags decide, not useCount. Starting from a count of 3 with nothing cut, the first cut
// makes it 4 while three clumps still stand, so the sickle must stay until the count is 7.
// Starting from 0 with clumps 1 and 3 cut, it must go at a count of only 2.
TEST_P(Sickle, TheSickleLeavesTheBagWithTheLastClumpWhateverTheCount) {
    const SickleCuts& c = GetParam();
    UserData::SetInt("useCount", c.savedCount);
    for (int n : c.cutBefore) UserData::SetFlag(UserData::Key("UseItemSickle", n), true);
    UserData::SetItemNumber(2, item::kSickle);
    Enter(6);
    auto* room = Controller<Room6Controller>("Room6");
    ASSERT_NE(room, nullptr);
    for (size_t i = 0; i < c.cuts.size(); ++i) {
        // Selected again for each cut, so the loop does not depend on what the previous cut did to
        // the selection.
        UserData::selectedItem = item::kSickle;
        room->UseItemSickle(c.cuts[i]);
        bool last = i + 1 == c.cuts.size();
        // Both sides are bools: the sickle is in the bag exactly when this is not the last cut.
        // With four cuts that means kept after i = 0, 1 and 2, and gone after i = 3.
        EXPECT_EQ(SlotOf(item::kSickle) != 0, !last) << "cut " << c.cuts[i];
        EXPECT_FALSE(Active(UserData::Key("Grass", c.cuts[i])));
    }
    EXPECT_EQ(UserData::GetInt("useCount"), c.savedCount + static_cast<int>(c.cuts.size()));
    EXPECT_EQ(UserData::selectedItem, 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms67, Sickle,
                         ::testing::Values(SickleCuts{"over two visits", 0, {}, {2, 4, 1, 3}},
                                           SickleCuts{"a count ahead of the clumps", 3, {}, {1, 2, 3, 4}},
                                           SickleCuts{"a count behind the clumps", 0, {1, 3}, {2, 4}}),
                         [](const auto& info) { return CaseName(info.param.what); });

// No cut is made here, so entering the room has to drop the sickle by itself. The count of 2
// contradicts the four flags and must not save it, and the sword shows that the other slots are
// left alone.
TEST_F(Rooms67, ASaveWithEveryClumpCutDropsALeftoverSickle) {
    for (int n = 1; n <= 4; ++n) UserData::SetFlag(UserData::Key("UseItemSickle", n), true);
    UserData::SetInt("useCount", 2);
    UserData::SetItemNumber(1, item::kSword);
    UserData::SetItemNumber(3, item::kSickle);
    Enter(6);
    EXPECT_EQ(SlotOf(item::kSickle), 0);
    EXPECT_EQ(SlotOf(item::kSword), 1);
}

TEST_F(Rooms67, TheGodGivesThePropellerOnlyWhenItFits) {
    UserData::SetFlag("UseItemBall", true);
    Enter(6);
    // Six items for six slots, filled in order, so item 5 lands in slot 3. That is why the
    // propeller is expected in slot 3 once LostItem(5), which takes an item number and not a slot,
    // has freed it.
    for (int item : {1, 4, 5, 6, 7, 9}) gm->GetItem(item, false);
    ASSERT_TRUE(UserData::GetFlag("ItemMax"));
    auto* room = Controller<Room6Controller>("Room6");
    ASSERT_NE(room, nullptr);
    // With the bag full the god must answer with the popup in place of his words, hence the check
    // that TextArea stays hidden.
    room->OnClickGod();
    Step();
    EXPECT_TRUE(Active("Popup_ItemMax"));
    EXPECT_FALSE(Active("TextArea"));

    // Even when the words run on a full bag, the last page gives nothing and sets nothing.
    gm->ShowTapText("GetItemPropeller");
    // Each close brings up the next page, so three closes lead from the first text to
    // Continuation3. The gift belongs to the arrival of that page, not to its closing.
    for (int page = 0; page < 3; ++page) gm->HideTapText();
    EXPECT_EQ(gm->tapTextData.id, "GetItemPropellerContinuation3");
    EXPECT_FALSE(UserData::GetFlag("GetItemPropeller"));
    EXPECT_EQ(SlotOf(item::kBambooCopter), 0);
    gm->HideTapText();

    // A freed slot: the words can be heard again and end with the propeller.
    gm->LostItem(5);
    room->OnClickGod();
    // The same three closes as before. The propeller is already there when the last page appears,
    // with no fourth close.
    for (int page = 0; page < 3; ++page) gm->HideTapText();
    EXPECT_TRUE(UserData::GetFlag("GetItemPropeller"));
    EXPECT_EQ(SlotOf(item::kBambooCopter), 3);
}

TEST_F(Rooms67, TheGoldfishClipAlwaysFinishes) {
    // A long frame skips over the clip: every marked moment still runs, the start hook first.
    UserData::SetItemNumber(1, item::kGoldfish);
    Enter(6);
    auto* room = Controller<Room6Controller>("Room6");
    UserData::selectedItem = item::kGoldfish;
    // Empties the list of started clips, so that the sound found below can only come from this
    // goldfish clip.
    Sound::TakeStartedClips();
    room->UseItemFishbowl();
    // One single frame of five seconds, not many short ones. The moments marked in the clip all
    // fall inside it and must still run in order.
    world->Step(5.0f);
    auto clips = Sound::TakeStartedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "sakana-haneru"), clips.end());
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_TRUE(UserData::GetFlag("GoldfishAnimationEnd"));
    EXPECT_TRUE(Active("DownButton"));
    auto* fish = world->FindObject("Goldfish1");
    // The pose at the end of the clip, which a skipped clip must reach exactly. The scale of 120
    // is also what a later visit has to show.
    EXPECT_FLOAT_EQ(fish->position.y, -382);
    EXPECT_FLOAT_EQ(fish->scale.x, 120);
}

TEST_F(Rooms67, AGoldfishClipStoppedBeforeItsEndStillRunsTheEndHook) {
    UserData::SetItemNumber(1, item::kGoldfish);
    Enter(6);
    auto* room = Controller<Room6Controller>("Room6");
    UserData::selectedItem = item::kGoldfish;
    room->UseItemFishbowl();
    Step(20);
    ASSERT_TRUE(UserData::isAnimation);
    EXPECT_FALSE(Active("DownButton"));
    // Stopped after 20 frames, well before the end. The end hook must then do the unlocking, set
    // the flag and bring back DownButton, or the player would be stuck in the room.
    room->goldfishAnimator->Stop();
    Step(2);
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_TRUE(UserData::GetFlag("GoldfishAnimationEnd"));
    EXPECT_TRUE(Active("DownButton"));
    EXPECT_FALSE(room->goldfishAnimator->IsEnabled());
}

TEST_F(Rooms67, LeavingDuringTheGoldfishClipUnlocksAndTheNextVisitShowsTheEnd) {
    UserData::SetItemNumber(1, item::kGoldfish);
    Enter(6);
    UserData::selectedItem = item::kGoldfish;
    Controller<Room6Controller>("Room6")->UseItemFishbowl();
    Step(10);
    gm->ChangeRoom(4);
    Settle();
    EXPECT_FALSE(UserData::isAnimation);
    gm->ChangeRoom(6);
    Settle();
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_TRUE(UserData::GetFlag("GoldfishAnimationEnd"));
    EXPECT_FALSE(Controller<Room6Controller>("Room6")->goldfishAnimator->IsPlaying());
    EXPECT_FLOAT_EQ(world->FindObject("Goldfish1")->scale.x, 120);
}

// Records the name of each scene loaded, so a test can tell one scene change from two or from
// none. Entering the game may load scenes too, which is why the tests clear loads before the part
// they measure.
class BearFight : public Rooms67 {
protected:
    void SetUp() override {
        Rooms67::SetUp();
        // The hook already installed is kept and called after recording, so the game still gets
        // its event. It is tested first because calling an empty std::function throws.
        auto before = world->onSceneLoaded;
        world->onSceneLoaded = [this, before](const std::string& scene) {
            loads.push_back(scene);
            if (before) before(scene);
        };
    }
    std::vector<std::string> loads;
};

TEST_F(BearFight, ALostFightIsDecidedByItsFirstCommandAndChangesTheSceneOnce) {
    UserData::SetItemNumber(1, item::kGrilledFish);
    Enter(7);
    auto* room = Controller<Room7Controller>("Room7");
    ASSERT_NE(room, nullptr);
    room->OnClickBear();
    // With nothing selected the fight command means defeat. This first command settles the result,
    // and the fish selected afterwards comes too late.
    UserData::selectedItem = 0;
    room->OnClickButtonFight();
    // The fish, selected in the second before the game-over clip, is neither taken nor a victory.
    UserData::selectedItem = item::kGrilledFish;
    room->OnClickBear2();
    room->OnClickButtonFight();
    EXPECT_FALSE(UserData::GetFlag("UseItemFish"));
    EXPECT_EQ(SlotOf(item::kGrilledFish), 1);
    loads.clear();
    StepSeconds(1.1f);
    auto* bear = world->FindObject("BearAnimation")->GetComponent<eng::Animator>();
    EXPECT_EQ(bear->CurrentClip(), "BearGameOver");
    EXPECT_TRUE(UserData::isAnimation);
    // A second call of the scene hook (a doubled event) changes nothing more.
    auto* hooks = world->FindObject("BearAnimation")->GetComponent<BearAnimationController>();
    // With the clip's own call this makes three requests to leave, yet loads must end up holding a
    // single scene.
    hooks->ChangeSceneGameOver();
    hooks->ChangeSceneGameOver();
    StepSeconds(4.0f);
    Settle();
    EXPECT_EQ(loads, std::vector<std::string>{"MovieAdBeforeScene"});
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_FALSE(UserData::GetFlag("BattleEnd"));
}

TEST_F(BearFight, TheFishHandedOverWinsEvenWhenTheVictoryIsCutShort) {
    UserData::SetItemNumber(1, item::kGrilledFish);
    Enter(7);
    loads.clear();
    auto* room = Controller<Room7Controller>("Room7");
    room->OnClickBear();
    UserData::selectedItem = item::kGrilledFish;
    // Tapping the bear with the fish selected hands it over at once: the flag is set and the slot
    // emptied before any clip plays, so the win does not hang on the clip finishing.
    room->OnClickBear2();
    EXPECT_TRUE(UserData::GetFlag("UseItemFish"));
    EXPECT_EQ(SlotOf(item::kGrilledFish), 0);
    // The selection is gone: another tap must not turn the fight into a loss.
    room->OnClickButtonFight();
    StepSeconds(1.5f);
    EXPECT_EQ(world->FindObject("BearAnimation")->GetComponent<eng::Animator>()->CurrentClip(), "BearVictory");
    // Leaving in the middle of the bear's exit: the next visit counts the fight as won.
    gm->ChangeRoom(6);
    Settle();
    EXPECT_FALSE(UserData::isAnimation);
    gm->ChangeRoom(7);
    Settle();
    EXPECT_TRUE(UserData::GetFlag("BattleEnd"));
    EXPECT_TRUE(Active("Boss2"));
    EXPECT_FALSE(Active("Bear1"));
    // A victory stays in the room, so neither the exit cut short nor the two room changes may load
    // a scene.
    EXPECT_TRUE(loads.empty());
}

// Won with the grilled fish selected, lost without it.
class BearFightWithoutItsClip : public BearFight, public ::testing::WithParamInterface<bool> {};

TEST_P(BearFightWithoutItsClip, AClipThatCannotPlayStillEndsTheFight) {
    const bool won = GetParam();
    UserData::SetItemNumber(1, item::kGrilledFish);
    Enter(7);
    loads.clear();
    auto* room = Controller<Room7Controller>("Room7");
    room->OnClickBear();
    // A disabled animator never reaches the clip's hooks, so the fight has to end without them.
    // Otherwise isAnimation would stay set and lock the game.
    world->FindObject("BearAnimation")->GetComponent<eng::Animator>()->SetEnabled(false);
    UserData::selectedItem = won ? item::kGrilledFish : 0;
    room->OnClickButtonFight();
    StepSeconds(1.1f);
    Settle();
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_EQ(UserData::GetFlag("BattleEnd"), won);
    EXPECT_EQ(loads, won ? std::vector<std::string>{} : std::vector<std::string>{"MovieAdBeforeScene"});
    if (won) {
        EXPECT_TRUE(Active("Boss2"));
    }
}

INSTANTIATE_TEST_SUITE_P(BearFight, BearFightWithoutItsClip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

// The Japanese text itself is the lookup key. In Japanese it comes back unchanged, in English it
// is replaced by its translation.
TEST_F(BearFight, CommandTextsInEnglish) {
    Initializer::language = "English";
    EXPECT_EQ(Room7Controller::CommandText("クマが現れた！！"), "A bear appeared!");
    EXPECT_EQ(Room7Controller::CommandText("勝てるはずがなかった・・・"), "There was no way to win...");
    Initializer::language = "Japanese";
    EXPECT_EQ(Room7Controller::CommandText("クマに魚を渡した"), "クマに魚を渡した");
}

// The game-over hooks, as a view names them and a clip calls them: a lost fight's clip (the bear's,
// played by this component) holds the game, plays its sound, clears the two flags and leaves for
// the video gate once.
class GameOverHooks : public BearFight {
protected:
    // Builds both components by name through Resources, the way a view does, so a wrong
    // registration shows up as a null result. The json maps the trigger GameOver to the clip
    // BearGameOver, and the Animator is attached first so that it is there when the controller
    // arrives.
    GameOverAnimationController* Make(eng::Object* parent) {
        eng::Object* o = world->CreateObject("LostFight", parent);
        o->AttachComponent(
            eng::Resources::CreateComponent("Animator", nlohmann::json{{"clips", {{"GameOver", "BearGameOver"}}}}));
        o->AttachComponent(eng::Resources::CreateComponent("GameOverAnimationController", nlohmann::json::object()));
        return o->GetComponent<GameOverAnimationController>();
    }
};

TEST_F(GameOverHooks, AClipCallsThemByNameAndLeavesForTheVideoGateOnce) {
    Enter(7);
    auto* hooks = Make(world->FindObject("Room7"));
    ASSERT_NE(hooks, nullptr) << "views name it GameOverAnimationController";
    EXPECT_EQ(hooks->gameManager, gm);
    for (const char* hook :
         {"StartAnimation", "EndAnimation", "ChangeSceneGameOver", "SetSoundStupid", "ShowText", "HideText"})
        EXPECT_TRUE(hooks->FindHandler(hook, 0)) << hook;
    EXPECT_FALSE(hooks->FindHandler("ChangeCommandTextGameOver", 0)) << "the bear's command window is not its own";

    // Both flags are set beforehand, since the checks that they were cleared would otherwise pass
    // without the hook doing anything.
    UserData::SetFlag("OnClickSwitch", true);
    UserData::SetFlag("GetItemSkull", true);
    Sound::TakeStartedClips();
    loads.clear();
    hooks->GetObject()->GetComponent<eng::Animator>()->SetTrigger("GameOver");
    Step(2);
    EXPECT_TRUE(UserData::isAnimation) << "the clip's first moment holds the game";
    // Half of the clip: the sound has started but nobody has left yet. With the 1.55 s below this
    // makes 3.05 s, just past the clip's last moment at 3 s and still inside the fade.
    StepSeconds(1.5f);
    const auto played = Sound::TakeStartedClips();
    EXPECT_NE(std::find(played.begin(), played.end(), "stupid"), played.end());
    EXPECT_TRUE(loads.empty());
    // The clip's last moment (3 s) leaves; the screen fades before the scene changes, and a doubled
    // event meanwhile changes nothing more.
    StepSeconds(1.55f);
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_FALSE(UserData::GetFlag("GetItemSkull"));
    ASSERT_EQ(world->FindObject("LostFight"), hooks->GetObject()) << "the room is still up during the fade";
    hooks->ChangeSceneGameOver();
    Settle();
    EXPECT_EQ(loads, std::vector<std::string>{"MovieAdBeforeScene"});
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_FALSE(UserData::GetFlag("OnClickSwitch"));
    EXPECT_FALSE(UserData::GetFlag("GetItemSkull"));
}

TEST_F(GameOverHooks, AClipThatHeldTheGameLetsGoWhenItStopsOrGoesWithItsView) {
    struct Case {
        const char* what;
        bool destroy;  // else the clip is stopped
    };
    // Each pass enters the room afresh and makes its own LostFight object, so the second case does
    // not inherit the stopped clip of the first.
    for (const Case& c : {Case{"stopped", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.what);
        Enter(7);
        auto* hooks = Make(world->FindObject("Room7"));
        ASSERT_NE(hooks, nullptr);
        // Cleared after Enter, so that only a scene change caused by letting go would show up.
        loads.clear();
        auto* animator = hooks->GetObject()->GetComponent<eng::Animator>();
        animator->SetTrigger("GameOver");
        Step(2);
        ASSERT_TRUE(UserData::isAnimation);
        if (c.destroy)
            world->Destroy(hooks->GetObject());
        else
            animator->Stop();
        // From here on the checks read only UserData and loads. In the second case hooks and
        // animator belong to the destroyed object and must not be touched again.
        Step(2);
        EXPECT_FALSE(UserData::isAnimation);
        EXPECT_TRUE(loads.empty()) << "letting go is not a lost fight";
    }
}

}  // namespace
