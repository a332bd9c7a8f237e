// The lock members of rooms 2, 3 and 4 as tables of their constants, and the faults mended around
// them: out-of-range panel values, the shelf lock's pending call, hit areas removed for good.
#include <gtest/gtest.h>

#include <sstream>

#include "GameFixture.h"
#include "game/puzzles/CyclingPanelLock.h"
#include "game/puzzles/PushOrderLock.h"

namespace {

// One lock's record beside the constants it is expected to hold, so a slip in a record shows up
// against a value written out by hand.
struct CyclingCase {
    const CyclingPanelRecord* record;
    const char* firstTapsFromStart;  // values shown by taps on a panel that starts at its start value
    // Slot 0 is unused and stays 0; slots 1 to 4 belong to the panels of the same number.
    std::array<int, 5> answer;
    const char* clearFlag;
    const char* keyOfPanel4;
    const char* reopens;  // "" when OK on a solved lock only closes
};

// Lists the values shown after each tap, without the start value itself. A panel that runs from 1
// to 4 gives "2 3 4 1" for four taps.
std::string Cycle(const CyclingPanelRecord& r, int taps) {
    std::ostringstream out;
    int v = r.startValue;
    for (int i = 0; i < taps; ++i) {
        v = cycling::NextValue(r, v);
        out << (i ? " " : "") << v;
    }
    return out.str();
}

TEST(CyclingPanelLocks, EachMemberKeepsItsOwnRangeAnswerKeysAndLeaving) {
    const CyclingCase cases[] = {
        {&DetailWindowBottomQuestController::kRecord, "2 3 4 5 1", {0, 5, 4, 2, 3}, "WindowBottomQuestClear",
         "WindowBottomQuestNumber4", "WindowBottom"},
        {&DetailDoorQuestController::kRecord, "2 3 4 1", {0, 2, 3, 3, 2}, "DoorQuestClear", "DoorQuestNumber4", ""},
        {&DetailShelfDoorQuestController::kRecord, "2 3 4 5 6 1", {0, 5, 3, 6, 1}, "ShelfDoorQuestClear",
         "ShelfDoorQuestNumber4", ""},
    };
    for (const CyclingCase& c : cases) {
        const CyclingPanelRecord& r = *c.record;
        SCOPED_TRACE(r.keyPrefix);
        EXPECT_EQ(r.startValue, 1);
        EXPECT_EQ(cycling::StartAnswer(r), (std::array<int, 5>{0, 1, 1, 1, 1}));
        int taps = 0;
        // Counts the spaces between the values, which is one fewer than the taps: "2 3 4 1" has
        // three spaces, so four taps are made. A whole round checks both the highest value and the
        // return to the start.
        for (const char* p = c.firstTapsFromStart; *p; ++p) taps += *p == ' ';
        EXPECT_EQ(Cycle(r, taps + 1), c.firstTapsFromStart);
        EXPECT_TRUE(cycling::Matches(r, c.answer));
        std::array<int, 5> off = c.answer;
        // Only the last panel moves on by one tap, so the wrong answer still uses a value the
        // panel can show. For the door lock the 2 in slot 4 becomes 3.
        off[4] = cycling::NextValue(r, off[4]);
        EXPECT_FALSE(cycling::Matches(r, off));
        EXPECT_FALSE(cycling::Matches(r, cycling::StartAnswer(r)));
        EXPECT_EQ(r.clearFlag, c.clearFlag);
        EXPECT_EQ(cycling::PanelKey(r, 4), c.keyOfPanel4);
        EXPECT_EQ(r.reopenDetail, c.reopens);
        // A value above the range (an edited store) wraps to the start at its next tap.
        EXPECT_EQ(cycling::NextValue(r, 9), r.startValue);
    }
    EXPECT_EQ(DetailShelfDoorQuestController::kRecord.boardFlag, "UseItemSword");
    EXPECT_EQ(DetailDoorQuestController::kRecord.boardFlag, "");
}

// A run of button presses on one push lock, and whether the record should accept it.
struct PushCase {
    const PushOrderRecord* record;
    std::vector<int> presses;
    bool solves;
};

TEST(PushOrderLocks, OnlyTheRecordedPressesInOrderSolve) {
    const PushOrderRecord* box = &DetailWoodBoxQuestController::kRecord;
    const PushOrderRecord* shelf = &DetailShelfButtonQuestController::kRecord;
    const PushCase cases[] = {
        {box, {1, 3, 2, 4}, true},          // up, down, right, left
        {box, {1, 3, 2, 4, 4}, true},       // a fifth press is not recorded
        {box, {1, 3, 2}, false},            // too short
        {box, {1, 2, 3, 4}, false},
        {shelf, {1, 2, 2, 2, 1}, true},     // left, right, right, right, left
        {shelf, {1, 1, 2, 2, 1}, false},
        {shelf, {2, 1, 1, 1, 2}, false},
    };
    for (const PushCase& c : cases) {
        // Each case begins with an empty answer and a zero count. Record changes both by
        // reference, so values left from an earlier case would spoil the next.
        std::array<int, 6> answer{};
        int count = 0;
        for (int b : c.presses) pushorder::Record(*c.record, answer, count, b);
        EXPECT_EQ(pushorder::Matches(*c.record, answer), c.solves) << c.record->clearFlag << " " << c.presses.size();
        // The count follows the presses made, not the presses kept: the box case with five presses
        // ends at 5 although its fifth is not recorded.
        EXPECT_EQ(count, int(c.presses.size()));
    }
    EXPECT_EQ(box->clearFlag, "WoodBoxQuestClear");
    EXPECT_FALSE(box->judgedAtLastPress);
    EXPECT_TRUE(box->failureText);
    EXPECT_EQ(shelf->clearFlag, "ShelfButtonQuestClear");
    EXPECT_TRUE(shelf->judgedAtLastPress);
    EXPECT_FALSE(shelf->failureText);
    EXPECT_EQ(shelf->needsFlag, "UseItemButtonAsh");
    EXPECT_EQ(shelf->afterClearDetail, "LowShelf");
}

class LockViews : public GameFixture {
public:
    // Goes to a room and then opens a close-up in it, settling after each so that the second
    // request does not meet a half-finished room change. Flags and stored values that the view
    // should see have to be set before this call. A failed assertion in here returns only from
    // Open, and the calling test goes on.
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
};

TEST_F(LockViews, AnOutOfRangeStoredValueKeepsItsPanelTappableAndWrapsToTheStart) {
    // Stored before the view opens, so the panel is set up from the value 9.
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
    // Opening the close-up must leave the stored 9 as it is; only the tap below replaces it, with
    // the start value 1.
    EXPECT_EQ(UserData::GetInt("DoorQuestNumber1"), 9);
    Tap("Panel1");
    EXPECT_EQ(UserData::GetInt("DoorQuestNumber1"), 1);
    EXPECT_EQ(UserData::GetInt("DoorQuestNumber2"), 1);  // never saved: saved as 1 on the first visit
}

TEST_F(LockViews, ClosingTheShelfLockBeforeItsSecondIsUpOpensNoOtherCloseUp) {
    // The shelf record names this flag as the one it needs, so it is set before the presses.
    UserData::SetFlag("UseItemButtonAsh", true);
    Open(3, "ShelfButtonQuest");
    // The solving order of the shelf lock: left, three times right, left. Frames are stepped
    // between the taps so that each is handled on its own.
    for (int b : {1, 2, 2, 2, 1}) {
        Tap(b == 1 ? "Button1" : "Button2");
        Step(4);
    }
    EXPECT_TRUE(UserData::GetFlag("ShelfButtonQuestClear"));
    // Short of the full second the lock waits after it is solved, so the close button is tapped
    // while the move to the low shelf is still pending.
    StepSeconds(0.7f);
    Tap("ButtonBatsu");
    // Long enough for the pending move to have come due, had closing not cancelled it. The room
    // must then be showing with no close-up on top.
    StepSeconds(2.0f);
    Settle();
    EXPECT_TRUE(Active("Room3"));
    EXPECT_FALSE(Active("Detail_LowShelf"));
    EXPECT_FALSE(Active("Detail_ShelfButtonQuest"));
    EXPECT_FALSE(UserData::isDetail);
}

TEST_F(LockViews, TheShelfLockLeavesForTheLowShelfWhenLeftAlone) {
    UserData::SetFlag("UseItemButtonAsh", true);
    Open(3, "ShelfButtonQuest");
    for (int b : {1, 2, 2, 2, 1}) {
        Tap(b == 1 ? "Button1" : "Button2");
        Step(4);
    }
    // Just over the second that the test above interrupts, this time with nothing tapped in
    // between.
    StepSeconds(1.2f);
    Settle();
    EXPECT_TRUE(Active("Detail_LowShelf"));
}

TEST_F(LockViews, TheOpenedCupboardDoorHasNoHitAreaOnEveryVisit) {
    // Set before the first visit, so the room is entered with the door already open and no puzzle
    // is played.
    UserData::SetFlag("ShelfDoorQuestClear", true);
    // The first pass enters the game and goes to room 4; the second asks the running game for room
    // 4 again. The door must come out the same from both.
    for (int visit = 0; visit < 2; ++visit) {
        if (visit == 0) {
            EnterGame();
            UserData::nowRoomNumber = 4;
            GameManager::Find()->ChangeRoom(4);
        } else {
            GameManager::Find()->ChangeRoom(4);
        }
        Settle();
        eng::Object* door = Live("ShelfDoorLeft");
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->GetComponent<eng::HitArea>(), nullptr);
        EXPECT_FLOAT_EQ(door->position.x, 0.7f);
        EXPECT_TRUE(Active("Fishbowl"));
    }
}

}  // namespace

namespace {

// The picture names the locks build in code are all drawn.
TEST_F(LockViews, EveryPanelValueAndPressedButtonHasItsPicture) {
    // The atlases below are those of the running game, so it is entered before they are read.
    EnterGame();
    for (const CyclingPanelRecord* r : {&DetailWindowBottomQuestController::kRecord, &DetailDoorQuestController::kRecord,
                                        &DetailShelfDoorQuestController::kRecord}) {
        const auto& dic = lockview::RoomAtlas(r->atlas)->spriteDic();
        // The loop goes one past topValue, and the check after it requires that the next picture
        // does not exist, so the drawn set has to end exactly there.
        for (int v = r->startValue; v <= r->topValue + 1; ++v)
            EXPECT_TRUE(dic.count(UserData::Key(r->spritePrefix, v))) << r->spritePrefix << v;
        EXPECT_FALSE(dic.count(UserData::Key(r->spritePrefix, r->topValue + 2))) << r->spritePrefix;
    }
    const auto& room34 = GameManager::atlasSprite2->spriteDic();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(room34.count(UserData::Key("DetailWoodBoxQuest_Button", n)));
        EXPECT_TRUE(room34.count(UserData::Key("DetailWoodBoxQuest_Button", n, "Push")));
    }
    // Both shelf buttons share one pair of pictures without a number, unlike the wood box with a
    // pair for each of its four buttons.
    EXPECT_TRUE(room34.count("DetailShelfButtonQuest_Button"));
    EXPECT_TRUE(room34.count("DetailShelfButtonQuest_ButtonPush"));
}

}  // namespace
