// The two lock mechanisms, over records shaped like the game's locks: panel ranges, saving,
// comparison and reset of the cycling panels; recording, judging and preconditions of the push
// order; and the close-up controllers that drive them on a view built here.
#include <gtest/gtest.h>

#include <vector>

#include "GameFixture.h"
#include "engine/platform/PrefStore.h"
#include "game/puzzles/CyclingPanelLock.h"
#include "game/puzzles/PushOrderLock.h"
#include "game/services/UserData.h"

namespace {

// Checks the panel and push-order locks in two layers: first the plain lock objects against the
// saved store, then their controllers on a view inside a running game. Each lock is described by a
// constant record, and its state lives in the store under that record's key prefix and flags, so
// the tests arrange a situation by writing to the store and judge the result by reading it back.
// Panels must be loaded before they are read or advanced, whereas a push order takes presses as
// soon as it is built. In the view tests the same records drive taps, the OK button, the result
// shown and the closing of the view.
const CyclingPanelLock kFiveColours{"TestCabinetNumber",
                                    1,
                                    5,
                                    {5, 4, 2, 3},
                                    SharedAtlas::Room1,
                                    "TestCabinet_Panel",
                                    "TestCabinetClear",
                                    CyclingPanelLock::WhenSolved::Leave,
                                    "TestCabinetOpen"};
const CyclingPanelLock kFourLines{"TestDoorNumber", 1, 4, {2, 3, 3, 2}, SharedAtlas::Room2, "TestDoor_Panel",
                                  "TestDoorClear"};
const CyclingPanelLock kSixAnimals{"TestShelfNumber", 1, 6, {5, 3, 6, 1}, SharedAtlas::Room2, "TestShelf_Panel",
                                   "TestShelfClear"};
// The one panel record here whose range starts at 0, which the tests need because a start value of
// 0 is not written to the store. Its panels wrap from 9 to 0.
const CyclingPanelLock kDigits{"TestBoxNumber",
                               0,
                               9,
                               {6, 2, 3, 4},
                               SharedAtlas::Room4,
                               "TestBox_Panel",
                               "TestBoxClear",
                               CyclingPanelLock::WhenSolved::SolvedTap};

// Judged at OK, so a press beyond the fourth still returns Counted and leaves the recorded order
// matching: 1, 3, 2, 4, 4 passes.
const PushOrderLock kFourButtons{4, {1, 3, 2, 4}, "TestWoodClear", PushOrderLock::Judged::AtOk};
// Judged by the fifth press itself. Presses are ignored until the flag TestButtonIn is set, so any
// test that wants them counted must set it first. The closing 1.0f is the delay in seconds that
// the last view test measures.
const PushOrderLock kTwoButtons{2,     {1, 2, 2, 2, 1}, "TestShelfButtonClear", PushOrderLock::Judged::AtLastPress,
                                false, "TestButtonIn",  "TestLowShelf",         1.0f};

using Locks = StoreFixture;

TEST_F(Locks, APanelNeverSavedReadsTheStartValueWhichIsSavedUnlessItIsZero) {
    struct Case {
        const CyclingPanelLock* lock;
        int shown;
        bool written;
    };
    for (const Case& c : {Case{&kFiveColours, 1, true}, Case{&kFourLines, 1, true}, Case{&kDigits, 0, false}}) {
        SCOPED_TRACE(c.lock->keyPrefix);
        // The cases share one store, so each must start by emptying it; otherwise values saved for
        // one lock could decide the result of another.
        store_->DeleteAll();
        UserData::SetQuestAnswer(c.lock->keyPrefix, 3, 2);  // one panel touched before
        CyclingPanels p(*c.lock);
        p.Load();
        for (int i : {1, 2, 4}) {
            EXPECT_EQ(p.Value(i), c.shown);
            // Asks whether the key exists rather than what it holds, since a missing number and a
            // saved 0 could otherwise look alike. After Load the colour lock has 1 stored for
            // panels 1, 2 and 4, while the digit lock has nothing stored for them.
            EXPECT_EQ(store_->Get(UserData::Key(c.lock->keyPrefix, i)).has_value(), c.written) << i;
        }
        EXPECT_EQ(p.Value(3), 2);
    }
}

TEST_F(Locks, EachTapAdvancesOnePanelThroughItsRangeAndSavesIt) {
    struct Case {
        const CyclingPanelLock* lock;
        int from;
        std::vector<int> shown;
    };
    // Each row lists the values after successive taps, not the starting one. The digit row from 8
    // gives 9, then wraps to 0 and goes on to 1.
    const Case cases[] = {
        {&kFiveColours, 1, {2, 3, 4, 5, 1}},
        {&kFourLines, 1, {2, 3, 4, 1}},
        {&kSixAnimals, 1, {2, 3, 4, 5, 6, 1}},
        {&kDigits, 8, {9, 0, 1}},
        {&kFiveColours, 9, {1, 2}},  // above the range (an edited store): wraps at the next tap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lock->keyPrefix) + " from " + std::to_string(c.from));
        store_->DeleteAll();
        UserData::SetQuestAnswer(c.lock->keyPrefix, 2, c.from);
        CyclingPanels p(*c.lock);
        p.Load();
        for (int expected : c.shown) {
            EXPECT_EQ(p.Advance(2), expected);
            // Read from the store after each single tap, so saving cannot be put off until the
            // view closes.
            EXPECT_EQ(UserData::GetQuestAnswer(c.lock->keyPrefix, 2), expected);
        }
        EXPECT_EQ(p.Value(1), c.lock->startValue) << "other panels stay";
    }
}

TEST_F(Locks, OnlyTheWholeAnswerMatchesAndAResetSavesTheStartValues) {
    struct Case {
        const CyclingPanelLock* lock;
        std::vector<int> set;
        bool match;
    };
    const Case cases[] = {
        {&kFiveColours, {5, 4, 2, 3}, true}, {&kFiveColours, {5, 4, 2, 4}, false}, {&kFiveColours, {1, 1, 1, 1}, false},
        {&kDigits, {6, 2, 3, 4}, true},      {&kDigits, {0, 2, 3, 4}, false},      {&kSixAnimals, {5, 3, 6, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock->keyPrefix);
        store_->DeleteAll();
        // Panels are numbered from 1 but the vector from 0, hence the i - 1.
        for (int i = 1; i <= 4; ++i) UserData::SetQuestAnswer(c.lock->keyPrefix, i, c.set[i - 1]);
        CyclingPanels p(*c.lock);
        p.Load();
        EXPECT_EQ(p.AnswerCheck(), c.match);
        EXPECT_EQ(p.IsEqual(), c.match);
        p.Reset();
        // Holds for the failed cases too, although start values such as 1, 1, 1, 1 are not the
        // answer 5, 4, 2, 3. IsEqual is therefore no live comparison with the values shown: a
        // failed check turns it false and Reset turns it true again.
        EXPECT_TRUE(p.IsEqual());
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(p.Value(i), c.lock->startValue);
            EXPECT_EQ(UserData::GetQuestAnswer(c.lock->keyPrefix, i), c.lock->startValue);
        }
    }
}

TEST_F(Locks, APushOrderRecordsJudgesAndIgnoresAsItsLockSays) {
    struct Case {
        const char* what;
        const PushOrderLock* lock;
        std::vector<int> presses;
        std::vector<PushOrder::Press> results;
        bool match;
    };
    using P = PushOrder::Press;
    const Case cases[] = {
        {"right order", &kFourButtons, {1, 3, 2, 4}, {P::Counted, P::Counted, P::Counted, P::Counted}, true},
        {"a fifth press only sounds",
         &kFourButtons,
         {1, 3, 2, 4, 4},
         {P::Counted, P::Counted, P::Counted, P::Counted, P::Counted},
         true},
        {"too few", &kFourButtons, {1, 3, 2}, {P::Counted, P::Counted, P::Counted}, false},
        {"wrong order", &kFourButtons, {1, 2, 3, 4}, {P::Counted, P::Counted, P::Counted, P::Counted}, false},
        {"five presses judge",
         &kTwoButtons,
         {1, 2, 2, 2, 1},
         {P::Counted, P::Counted, P::Counted, P::Counted, P::Full},
         true},
        {"a wrong five",
         &kTwoButtons,
         {1, 1, 2, 2, 1},
         {P::Counted, P::Counted, P::Counted, P::Counted, P::Full},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store_->DeleteAll();
        // Must follow DeleteAll, which wipes flags as well. Without it every press on the
        // two-button lock would be ignored; the four-button lock names no such flag.
        UserData::SetFlag("TestButtonIn", true);
        PushOrder order(*c.lock);
        // Full marks only that the record has reached its length: the right and the wrong five
        // both end with it, and AnswerCheck tells them apart.
        for (size_t i = 0; i < c.presses.size(); ++i) EXPECT_EQ(order.OnPress(c.presses[i]), c.results[i]) << i;
        EXPECT_EQ(order.AnswerCheck(), c.match);
        order.Reset();
        EXPECT_EQ(order.PushCount(), 0);
        // The record has one entry more than the answer, so a reset four-press lock holds five
        // zeros.
        EXPECT_EQ(order.Record(), std::vector<int>(c.lock->answer.size() + 1, 0));
    }
}

TEST_F(Locks, PressesAreIgnoredBeforeThePreconditionAndAfterTheClear) {
    // Built before either flag is set and kept throughout, which shows that both flags are looked
    // up at each press, not once at construction.
    PushOrder shelf(kTwoButtons);
    EXPECT_EQ(shelf.OnPress(1), PushOrder::Press::Ignored) << "the left button is not in yet";
    UserData::SetFlag("TestButtonIn", true);
    EXPECT_EQ(shelf.OnPress(1), PushOrder::Press::Counted);
    UserData::SetFlag("TestShelfButtonClear", true);
    EXPECT_EQ(shelf.OnPress(2), PushOrder::Press::Ignored);
    // Of three presses only the middle one entered the record; ignored presses leave the count
    // alone.
    EXPECT_EQ(shelf.PushCount(), 1);
}

// The controllers on a close-up view made here: panels, OK and close button.
class CabinetLock : public ViewControllerOf<CabinetLock, CyclingPanelLockController> {
public:
    CabinetLock() : ViewControllerOf(kFiveColours) {}
};
// Counts the calls to OnSolvedTap, the hook a record with WhenSolved::SolvedTap uses for taps on a
// solved lock.
class BoxLock : public ViewControllerOf<BoxLock, CyclingPanelLockController> {
public:
    BoxLock() : ViewControllerOf(kDigits) {}
    int solvedTaps = 0;

protected:
    void OnSolvedTap() override { ++solvedTaps; }
};
class ShelfButtonLock : public ViewControllerOf<ShelfButtonLock, PushOrderLockController> {
public:
    ShelfButtonLock() : ViewControllerOf(kTwoButtons) {}
};

class LockViews : public GameFixture {
protected:
    // Builds the view under the detail layer and creates the named children before adding the
    // controller, so they are in place when it starts. The two steps let its start-up run, after
    // which start values are already saved. The returned pointer belongs to the view and must not
    // be used once the view has closed.
    template <class T> T* Open(std::initializer_list<const char*> names) {
        gm = EnterGame();
        eng::Object* view = world->CreateObject("Detail_Test", world->FindObject("DetailLayer"));
        for (const char* n : names) world->CreateObject(n, view)->AddComponent<eng::Sprite>();
        T* lock = view->AddComponent<T>();
        Step(2);
        return lock;
    }
    // Null until Open has entered the game.
    GameManager* gm = nullptr;
};

TEST_F(LockViews, ACabinetLockSavesTapsFailsBackToOneAndOpensItsNextCloseUpWhenSolved) {
    auto* lock = Open<CabinetLock>({"Panel1", "Panel2", "Panel3", "Panel4", "ButtonOK", "ButtonBatsu"});
    EXPECT_TRUE(UserData::isDetail);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(UserData::GetQuestAnswer("TestCabinetNumber", i), 1);

    // One tap makes the panels 2, 1, 1, 1, so OK fails and the panel falls back from 2 to 1, in
    // the store as well.
    lock->OnClickPanel(1);
    lock->OnClickOK();
    EXPECT_EQ(gm->baseId, "QuestFailure");
    EXPECT_EQ(UserData::GetQuestAnswer("TestCabinetNumber", 1), 1);

    const int taps[] = {4, 3, 1, 2};  // from 1 to 5, 4, 2, 3
    for (int i = 1; i <= 4; ++i)
        for (int t = 0; t < taps[i - 1]; ++t) lock->OnClickPanel(i);
    lock->OnClickOK();
    EXPECT_EQ(gm->baseId, "QuestClear");
    EXPECT_TRUE(UserData::GetFlag("TestCabinetClear"));
    EXPECT_TRUE(lock->Panels().IsEqual());

    lock->OnClickPanel(1);
    EXPECT_EQ(UserData::GetQuestAnswer("TestCabinetNumber", 1), 5) << "a solved lock ignores its panels";
    // On a solved lock OK no longer judges but closes the view; Settle lets that finish before the
    // search by name. The lock pointer is dead from here on.
    lock->OnClickOK();
    Settle();
    EXPECT_EQ(world->FindObject("Detail_Test"), nullptr) << "closed";
}

TEST_F(LockViews, ADigitLockHandsTapsAfterTheClearToItsView) {
    auto* lock = Open<BoxLock>({"Panel1", "Panel2", "Panel3", "Panel4", "ButtonOK", "ButtonBatsu"});
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(store->Get(UserData::Key("TestBoxNumber", i))) << "digits start at 0, unsaved";
    // Starting from 0, the number of taps equals the digit wanted, so this is the answer itself.
    const int taps[] = {6, 2, 3, 4};
    for (int i = 1; i <= 4; ++i)
        for (int t = 0; t < taps[i - 1]; ++t) lock->OnClickPanel(i);
    lock->OnClickOK();
    EXPECT_TRUE(UserData::GetFlag("TestBoxClear"));
    lock->OnClickPanel(2);
    lock->OnClickOK();
    // The panel tap and the OK tap each reach the hook, and panel 2 keeps its digit 2.
    EXPECT_EQ(lock->solvedTaps, 2);
    EXPECT_EQ(UserData::GetQuestAnswer("TestBoxNumber", 2), 2);
}

TEST_F(LockViews, AShelfButtonLockLeavesForItsCloseUpASecondAfterTheFifthPress) {
    UserData::SetFlag("TestButtonIn", true);
    auto* lock = Open<ShelfButtonLock>({"Button1", "Button2", "ButtonBatsu"});
    // Wrong at the second press, yet nothing happens until the fifth, when the controller judges
    // and empties the record without showing a failure.
    for (int b : {1, 1, 2, 2, 1}) lock->OnClickButton(b);
    EXPECT_EQ(lock->Order().PushCount(), 0) << "a wrong five resets silently";
    EXPECT_NE(gm->baseId, "QuestFailure");
    // Matches only because the count went back to 0; a leftover press would shift the whole order.
    for (int b : {1, 2, 2, 2, 1}) lock->OnClickButton(b);
    EXPECT_EQ(gm->baseId, "QuestClear");
    EXPECT_TRUE(UserData::GetFlag("TestShelfButtonClear"));
    // Checks 0.9 s and then 1.1 s after the last press, a tenth either side of the delay, so frame
    // rounding cannot tip the result.
    StepSeconds(0.9f);
    EXPECT_FALSE(BlackOutController::isBlackOuting);
    StepSeconds(0.2f);
    EXPECT_TRUE(BlackOutController::isBlackOuting) << "the close-up changes after 1 s";
}

}  // namespace
