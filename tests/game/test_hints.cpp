// The hint screen: the stage rule, free and paid pages, unlocks per stage, and the reward hand-off.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ads/AdController.h"
#include "game/services/Analytics.h"
#include "game/services/Settings.h"
#include "game/hints/HintManager.h"

namespace {

// Fixture for the hint tests: the settings are loaded and one frame has run before a test body
// starts. A test never sets the stage itself; it sets quest flags in UserData and HintManager
// works the number out from them.
class Hints : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        Settings::Load(ESCAPE_CONTENT_DIR, "");
        Step();
    }
    // Counts as a new visit, because the scene is loaded again. Use the returned pointer only
    // until the next scene load, after which the HintManager has to be looked up afresh.
    HintManager* Enter() {
        world->LoadScene("HintScene");
        Step(3);
        Settle();
        return world->FindObject("HintManager")->GetComponent<HintManager>();
    }
    // Gives an empty name both for an object without a Sprite and for a Sprite without an asset.
    // The named object itself has to exist.
    std::string SpriteOf(const std::string& name) {
        auto* s = world->FindObject(name)->GetComponent<eng::Sprite>();
        return s && s->asset ? s->asset->name : "";
    }
    std::string TextOf(const std::string& name) { return world->FindObject(name)->GetComponent<eng::Text>()->text; }
};

// With no flag set the stage is 1, and with all 16 set it is 17. The order of the array is the
// rule under test, so a new story step has to go in at its place here, and the loop bound has to
// grow with it.
TEST_F(Hints, TheStageIsThePositionOfTheFirstUnsetFlag) {
    const char* chain[] = {"UseItemButtonAsh",    "ShelfButtonQuestClear", "WindowBottomQuestClear",
                           "OnClickTrap",         "DoorQuestClear",        "GetItemSword",
                           "ShelfDoorQuestClear", "GetItemGrilledFish",    "GetItemHairRestorer",
                           "WoodBoxQuestClear",   "SynthesisItemBrush",    "UseItemBall",
                           "UseItemPropeller",    "ToolBoxQuestClear",     "UseItemKey",
                           "GetItemDish"};
    EXPECT_EQ(HintManager::showHintNumber(), 1);
    for (int i = 0; i < 16; ++i) {
        // chain[i] is flag number i + 1, so once it is set the first unset flag is number i + 2:
        // after OnClickTrap (i = 3) the stage is 5.
        UserData::SetFlag(chain[i], true);
        EXPECT_EQ(HintManager::showHintNumber(), i + 2) << chain[i];
    }
    // A flag out of order does not jump ahead: stage 5 waits for the door lock.
    UserData::DeleteAll();
    // DoorQuestClear, the fifth flag, stays unset while GetItemSword, the sixth, is set. A plain
    // count of the five set flags would give stage 6 instead of 5.
    for (int i = 0; i < 4; ++i) UserData::SetFlag(chain[i], true);
    UserData::SetFlag("GetItemSword", true);
    EXPECT_EQ(HintManager::showHintNumber(), 5);
}

TEST_F(Hints, SetUpCountsTheVisitAndTheFirstHintIsFree) {
    HintManager* h = Enter();
    EXPECT_TRUE(UserData::GetFlag("IsHint"));
    EXPECT_EQ(UserData::GetInt("showHintCount"), 1);
    EXPECT_EQ(SpriteOf("ButtonHintSecond"), "HintMenuBaseBefore");
    EXPECT_EQ(SpriteOf("KeyAnswer"), "HintMenuKeyBefore");
    // The menu goes with the rectangle ad. Opening a page swaps it for the bottom one, which is
    // checked after ShowHintFirst().
    EXPECT_TRUE(AdController::Current().rectangle);
    h->ShowHintFirst();
    EXPECT_TRUE(Active("HintFirst"));
    EXPECT_FALSE(Active("HintMenu"));
    EXPECT_EQ(TextOf("TextFirst"), "居間の囲炉裏から「灰まみれのボタン」を入手しましょう");
    EXPECT_FALSE(AdController::Current().rectangle);
    EXPECT_TRUE(AdController::Current().bottom);
    auto events = Analytics::TakeSentEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "HintFirst"), events.end());
    h->ShowHintMenu();
    EXPECT_TRUE(Active("HintMenu"));
    // Opening a page and returning to the menu adds no visit. Loading the scene again does, so the
    // count is 2 and not more.
    Enter();
    EXPECT_EQ(UserData::GetInt("showHintCount"), 2);
}

TEST_F(Hints, AVideoUnlocksExactlyWhatWasAskedForThisStage) {
    for (const char* f : {"UseItemButtonAsh", "ShelfButtonQuestClear", "WindowBottomQuestClear", "OnClickTrap"})
        UserData::SetFlag(f, true);  // stage 5
    HintManager* h = Enter();
    h->ShowHintSecond();
    Step(2);
    EXPECT_TRUE(Active("Popup_ShowMovie"));
    EXPECT_FALSE(Active("HintSecond"));
    EXPECT_EQ(h->buttonName, "Hint");
    // Setting watchMovie by hand takes the place of a finished video. The next frame opens what
    // was asked for at the current stage ("Hint" at stage 5 gives HintSecondOpen_5) and clears the
    // flag, so one reward pays for one unlock.
    AdController::watchMovie = true;  // the reward arrives
    Step();
    EXPECT_FALSE(AdController::watchMovie);
    EXPECT_TRUE(UserData::GetFlag("HintSecondOpen_5"));
    EXPECT_FALSE(UserData::GetFlag("AnswerOpen_5"));
    EXPECT_EQ(SpriteOf("ButtonHintSecond"), "HintMenuBaseAfter");
    EXPECT_EQ(SpriteOf("ButtonAnswer"), "HintMenuBaseBefore");
    EXPECT_TRUE(Active("HintMenu"));  // the player stays on the menu
    h->ShowHintSecond();
    EXPECT_TRUE(Active("HintSecond"));
    EXPECT_FALSE(TextOf("TextSecond").empty());
    // The next stage starts locked again.
    UserData::SetFlag("DoorQuestClear", true);
    // The stage is now 6. HintSecondOpen_5 is still set, but an unlock belongs to its stage
    // number, so the button is back to its locked sprite.
    Enter();
    EXPECT_EQ(SpriteOf("ButtonHintSecond"), "HintMenuBaseBefore");
}

TEST_F(Hints, APendingRewardWithNothingAskedUnlocksNothing) {
    AdController::watchMovie = true;
    Enter();
    // The reward is used up although no button was pressed on this visit. If it stayed pending, it
    // could pay for a later request without a video. No quest flag is set, so the stage is 1 and
    // the unlock flags end in _1.
    EXPECT_FALSE(AdController::watchMovie);
    EXPECT_FALSE(UserData::GetFlag("HintSecondOpen_1") || UserData::GetFlag("AnswerOpen_1"));
}

TEST_F(Hints, StageFourteensAnswerShowsItsPicture) {
    const char* chain[] = {"UseItemButtonAsh",    "ShelfButtonQuestClear", "WindowBottomQuestClear",
                           "OnClickTrap",         "DoorQuestClear",        "GetItemSword",
                           "ShelfDoorQuestClear", "GetItemGrilledFish",    "GetItemHairRestorer",
                           "WoodBoxQuestClear",   "SynthesisItemBrush",    "UseItemBall",
                           "UseItemPropeller"};
    for (const char* f : chain) UserData::SetFlag(f, true);
    // Thirteen flags give stage 14. Its answer is unlocked directly, so ShowAnswer() opens the
    // page instead of asking about a video.
    UserData::SetFlag("AnswerOpen_14", true);
    HintManager* h = Enter();
    EXPECT_EQ(HintManager::showHintNumber(), 14);
    h->ShowAnswer();
    EXPECT_TRUE(Active("Answer"));
    EXPECT_TRUE(Active("Image"));
    UserData::SetFlag("ToolBoxQuestClear", true);
    UserData::SetFlag("AnswerOpen_15", true);
    // The same HintManager is used without entering again, so ShowAnswer() has to read the stage
    // at the call and also switch off the picture left from stage 14.
    h->ShowAnswer();
    EXPECT_FALSE(Active("Image"));
}

TEST_F(Hints, EnglishHintsAndTheVideoQuestion) {
    Initializer::language = "English";
    HintManager* h = Enter();
    h->ShowHintFirst();
    EXPECT_FALSE(TextOf("TextFirst").empty());
    EXPECT_EQ(TextOf("TextFirst").find("囲炉裏"), std::string::npos);
    h->ShowHintMenu();
    // AnswerOpen_1 is not set, so this brings up the question about the video rather than the
    // answer.
    h->ShowAnswer();
    Step(2);
    EXPECT_EQ(world->FindObject("Popup_ShowMovie")->FindDeep("Text")->GetComponent<eng::Text>()->text,
              "Watch a video to see the hint?");
}

TEST_F(Hints, BackReturnsToTheRoomThatWasLeft) {
    GameManager* gm = EnterGame();
    UserData::nowRoomNumber = 6;
    gm->ChangeRoom(6);
    Settle();
    StepSeconds(0.8f);
    gm->OnClickHintButton();
    Settle();
    // A failed check has to end the test here, because the next line needs the HintManager of this
    // scene.
    ASSERT_EQ(world->SceneName(), "HintScene");
    world->FindObject("HintManager")->GetComponent<HintManager>()->OnClickButtonBack();
    Settle();
    EXPECT_EQ(world->SceneName(), "GameScene");
    EXPECT_EQ(UserData::nowRoomNumber, 6);
    EXPECT_TRUE(Active("Room6"));
}

}  // namespace

namespace {
// Closing the video and tapping a hint button in the same frame opens the page with the rectangle
// shown again by the reward: the page's way back still lies clear of it.
TEST_F(Hints, ThePagesMenuButtonStaysReachableAfterARewardInTheSameFrame) {
    Enter();
    Tap("ButtonHintSecond");
    Step(2);
    Tap("ButtonShow");
    // Waits just past the length of the video, so that its close button is there to be tapped.
    StepSeconds(Settings::Int("ads.videoSeconds", 5) + 0.1f);
    ASSERT_TRUE(Active("AdVideoClose"));
    float x, y;
    // Both points are found and queued before a frame runs. The order matters: the close button
    // comes first, so the reward and the opening of the page fall into the same Step().
    for (const char* name : {"AdVideoClose", "ButtonHintFirst"}) {  // two clicks queued in one frame
        eng::Object* o = world->FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        world->HitCentre(o, &x, &y);
        world->QueuePointerDown(x, y);
        world->QueuePointerUp(x, y);
    }
    Step();
    ASSERT_TRUE(Active("HintFirst"));
    EXPECT_TRUE(UserData::GetFlag("HintSecondOpen_1"));
    EXPECT_TRUE(AdController::Current().rectangle);
    eng::Object* menu = nullptr;
    // More than one object can carry this name, so the one active in the hierarchy is taken, which
    // belongs to the open page.
    for (eng::Object* c : world->FindAll("ButtonMenu"))
        if (c->ActiveInHierarchy()) menu = c;
    ASSERT_NE(menu, nullptr);
    world->HitCentre(menu, &x, &y);
    eng::Object* hit = world->HitTest(x, y);
    ASSERT_NE(hit, nullptr);
    // The hit may be a child of the button, which counts as the button too. Anything else, such as
    // the rectangle, would mean that the page cannot be left by this tap.
    EXPECT_TRUE(hit == menu || hit->Parent() == menu) << "the tap lands on " << hit->Name();
    StepSeconds(0.5f);
    Tap("ButtonMenu");
    EXPECT_TRUE(Active("HintMenu"));
}
}  // namespace
