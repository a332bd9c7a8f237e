// The lock members of rooms 2, 3 and 4 as a table of their own constants, and the faults mended
// around them: out-of-range panel values, the shelf lock's pending call, hit areas removed for good.
#include <gtest/gtest.h>

#include <sstream>

#include "GameFixture.h"
#include "engine/platform/PrefStore.h"
#include "game/rooms/room2/DetailWindowBottomQuestController.h"
#include "game/rooms/room3/DetailShelfButtonQuestController.h"
#include "game/rooms/room4/Room4Locks.h"

namespace {

using LockMembers = StoreFixture;

struct CyclingCase {
    const CyclingPanelLock* lock;
    const char* tapsFromStart;  // what one panel shows at each tap from its start value round to it
    std::array<int, 4> answer;
    const char* clearFlag;
    const char* keyOfPanel4;
    const char* leaveTo;  // "" when OK on a solved lock only closes
};

TEST_F(LockMembers, EachCyclingPanelMemberKeepsItsOwnRangeAnswerKeysAndLeaving) {
    const CyclingCase cases[] = {
        {&kWindowBottomQuest,
         "2 3 4 5 1",
         {5, 4, 2, 3},
         "WindowBottomQuestClear",
         "WindowBottomQuestNumber4",
         "WindowBottom"},
        {&kDoorQuest, "2 3 4 1", {2, 3, 3, 2}, "DoorQuestClear", "DoorQuestNumber4", ""},
        {&kShelfDoorQuest, "2 3 4 5 6 1", {5, 3, 6, 1}, "ShelfDoorQuestClear", "ShelfDoorQuestNumber4", ""},
    };
    for (const CyclingCase& c : cases) {
        SCOPED_TRACE(c.lock->keyPrefix);
        store_->DeleteAll();
        CyclingPanels p(*c.lock);
        p.Load();
        // First visit: every panel shows 1 and 1 is saved for it.
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(p.Value(i), 1);
        EXPECT_EQ(UserData::GetInt(c.keyOfPanel4), 1);
        std::ostringstream shown;
        int taps = 0;
        do {
            shown << (taps++ ? " " : "") << p.Advance(1);
        } while (p.Value(1) != 1 && taps < 10);
        EXPECT_EQ(shown.str(), c.tapsFromStart);
        for (int i = 1; i <= 4; ++i)
            while (p.Value(i) != c.answer[i - 1]) p.Advance(i);
        EXPECT_TRUE(p.AnswerCheck());
        CyclingPanels wrong(*c.lock);
        wrong.Load();      // the answer, read back from the store...
        wrong.Advance(4);  // ...with the last panel one further
        EXPECT_FALSE(wrong.AnswerCheck());
        wrong.Reset();
        EXPECT_EQ(UserData::GetInt(c.keyOfPanel4), 1);
        EXPECT_STREQ(c.lock->clearFlag, c.clearFlag);
        EXPECT_STREQ(c.lock->leaveTo, c.leaveTo);
        EXPECT_EQ(c.lock->whenSolved, CyclingPanelLock::WhenSolved::Leave);
        // A value above the range (an edited store) wraps to the start at its next tap.
        UserData::SetInt(c.keyOfPanel4, 9);
        CyclingPanels edited(*c.lock);
        edited.Load();
        EXPECT_EQ(edited.Advance(4), 1);
    }
}

TEST_F(LockMembers, EachPushOrderMemberSolvesOnlyOnItsOwnOrder) {
    struct Case {
        const PushOrderLock* lock;
        std::vector<int> presses;
        bool solves;
    } cases[] = {
        {&kWoodBoxQuest, {1, 3, 2, 4}, true},     // up, down, right, left
        {&kWoodBoxQuest, {1, 3, 2, 4, 4}, true},  // a fifth press only sounds
        {&kWoodBoxQuest, {1, 3, 2}, false},           {&kWoodBoxQuest, {1, 2, 3, 4}, false},
        {&kShelfButtonQuest, {1, 2, 2, 2, 1}, true},  // left, right, right, right, left
        {&kShelfButtonQuest, {1, 1, 2, 2, 1}, false}, {&kShelfButtonQuest, {2, 1, 1, 1, 2}, false},
    };
    UserData::SetFlag("UseItemButtonAsh", true);
    for (const Case& c : cases) {
        PushOrder order(*c.lock);
        for (int b : c.presses) order.OnPress(b);
        EXPECT_EQ(order.AnswerCheck(), c.solves) << c.lock->clearFlag << " " << c.presses.size();
    }
    EXPECT_STREQ(kWoodBoxQuest.clearFlag, "WoodBoxQuestClear");
    EXPECT_TRUE(kWoodBoxQuest.failureText);
    EXPECT_STREQ(kWoodBoxQuest.leaveTo, "");
    EXPECT_STREQ(kShelfButtonQuest.clearFlag, "ShelfButtonQuestClear");
    EXPECT_FALSE(kShelfButtonQuest.failureText);
    EXPECT_STREQ(kShelfButtonQuest.leaveTo, "LowShelf");
    EXPECT_FLOAT_EQ(kShelfButtonQuest.leaveDelay, 1.0f);
    // Before the button is in, the paw buttons take no presses.
    UserData::SetFlag("UseItemButtonAsh", false);
    PushOrder before(kShelfButtonQuest);
    EXPECT_EQ(before.OnPress(2), PushOrder::Press::Ignored);
}

class MemberViews : public GameFixture {
public:
    void Open(int room, const std::string& detail) {
        GameManager* gm = EnterGame();
        ASSERT_NE(gm, nullptr);
        UserData::nowRoomNumber = room;
        gm->ChangeRoom(room);
        Settle();
        gm->ShowDetail(detail);
        Settle();
    }
    eng::Object* Live(const std::string& name) {
        for (eng::Object* o : world->FindAll(name))
            if (o->ActiveInHierarchy() && !o->IsDestroyed()) return o;
        return nullptr;
    }
    void PressShelfCode() {
        for (int b : {1, 2, 2, 2, 1}) {
            Tap(b == 1 ? "Button1" : "Button2");
            Step(4);
        }
    }
};

TEST_F(MemberViews, AnOutOfRangeStoredValueKeepsItsPanelTappableAndWrapsToTheStart) {
    UserData::SetInt("DoorQuestNumber1", 9);
    Open(4, "DoorQuest");
    eng::Object* panel = Live("Panel1");
    ASSERT_NE(panel, nullptr);
    auto* hit = panel->GetComponent<eng::HitArea>();
    ASSERT_NE(hit, nullptr);
    float w = 0, h = 0;
    hit->Size(&w, &h);
    EXPECT_GT(w, 100);
    EXPECT_GT(h, 100);
    Tap("Panel1");
    EXPECT_EQ(UserData::GetInt("DoorQuestNumber1"), 1);
}

TEST_F(MemberViews, ClosingTheShelfLockBeforeItsSecondIsUpOpensNoOtherCloseUp) {
    UserData::SetFlag("UseItemButtonAsh", true);
    Open(3, "ShelfButtonQuest");
    PressShelfCode();
    EXPECT_TRUE(UserData::GetFlag("ShelfButtonQuestClear"));
    StepSeconds(0.3f);
    Tap("TextArea");  // "QuestClear" first, as a player does
    StepSeconds(0.4f);
    Tap("ButtonBatsu");
    StepSeconds(2.0f);
    Settle();
    EXPECT_TRUE(Active("Room3"));
    EXPECT_FALSE(Active("Detail_LowShelf"));
    EXPECT_FALSE(Active("Detail_ShelfButtonQuest"));
    EXPECT_FALSE(UserData::isDetail);
}

TEST_F(MemberViews, TheShelfLockLeavesForTheLowShelfWhenLeftAlone) {
    UserData::SetFlag("UseItemButtonAsh", true);
    Open(3, "ShelfButtonQuest");
    PressShelfCode();
    StepSeconds(1.2f);
    Settle();
    EXPECT_TRUE(Active("Detail_LowShelf"));
}

TEST_F(MemberViews, TheOpenedCupboardDoorHasNoHitAreaOnEveryVisit) {
    UserData::SetFlag("ShelfDoorQuestClear", true);
    EnterGame();
    UserData::nowRoomNumber = 4;
    for (int visit = 0; visit < 2; ++visit) {
        GameManager::Find()->ChangeRoom(4);
        Settle();
        eng::Object* door = Live("ShelfDoorLeft");
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->GetComponent<eng::HitArea>(), nullptr);
        EXPECT_FLOAT_EQ(door->position.x, 0.7f);
        EXPECT_TRUE(Active("Fishbowl"));
    }
}

}  // namespace
