// Rooms 2 and 5 where timing matters: one way into the attic at a time, the kitchen never left
// stuck by a catch cut short, one tween at a time on the raccoon, and its dash by a tolerant facing.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "game/rooms/Facing.h"
#include "game/rooms/room5/Room5Controller.h"
#include "game/tables/Items.h"

namespace {

class Rooms : public GameFixture {
public:
    GameManager* EnterRoom(int n) {
        GameManager* gm = EnterGame();
        UserData::nowRoomNumber = n;
        gm->ChangeRoom(n);
        Settle();
        return gm;
    }
    eng::Object* Raccoon() { return world->FindObject("Raccoon"); }
    Room5Controller* Kitchen() { return world->FindObject("Room5")->GetComponent<Room5Controller>(); }
    // Frames until the fade has finished, at most limit.
    int FramesUntilFadeEnds(int limit) {
        int n = 0;
        while (BlackOutController::isBlackOuting && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
};

// The window opens at 5.5 s and the flight itself leaves at 6.8 s: a tap in between and a tap
// at the last moment must each lead to one room change with one fade.
class WindowTappedLate : public Rooms, public ::testing::WithParamInterface<float> {};

TEST_P(WindowTappedLate, InTheFlightChangesRoomOnce) {
    const float tapAt = GetParam();
    UserData::SetItemNumber(1, item::kBambooCopter);
    EnterRoom(2);
    UserData::selectedItem = item::kBambooCopter;
    Tap("WhiteCat1");
    ASSERT_TRUE(UserData::isAnimation);
    StepSeconds(tapAt);
    ASSERT_TRUE(Active("WindowTopLeftCollider"));
    ASSERT_FALSE(BlackOutController::isBlackOuting);
    Tap("WindowTopLeftCollider");
    ASSERT_TRUE(BlackOutController::isBlackOuting);
    // One fade: black on the 14th frame, held three, back in fourteen.
    EXPECT_LE(FramesUntilFadeEnds(120), 32);
    EXPECT_EQ(UserData::nowRoomNumber, 8);
    EXPECT_TRUE(Active("Room8"));
    EXPECT_EQ(GameManager::Find()->room.Get()->Children().size(), 1u);
    EXPECT_FALSE(UserData::isAnimation);
    Step(60);
    EXPECT_FALSE(BlackOutController::isBlackOuting) << "a second fade followed";
}

INSTANTIATE_TEST_SUITE_P(Rooms, WindowTappedLate, ::testing::Values(5.8f, 6.7f),
                         [](const auto& info) { return info.index == 0 ? "AfterItOpens" : "AtTheLastMoment"; });

TEST_F(Rooms, ToolBoxClosedDuringTheCatchLeavesTheKitchenUsable) {
    UserData::SetFlag("UseItemRod", true);
    UserData::SetFlag("RaccoonMove", true);
    UserData::SetItemNumber(1, item::kCupNoodles);
    GameManager* gm = EnterRoom(5);
    UserData::selectedItem = item::kCupNoodles;
    Tap("Saucepan2");  // the catch starts 0.5 s later
    Step(2);
    Tap("ToolBox");
    // Not Settle, which waits for the catch to end: the close-up is up and its buttons take taps
    // while the catch (0.5 s to 1.5 s after the bait) still runs.
    StepSeconds(0.95f);
    ASSERT_TRUE(Active("Detail_ToolBox"));
    ASSERT_TRUE(UserData::isAnimation) << "the catch is running under the close-up";
    ASSERT_FALSE(UserData::GetFlag("OnClickTrapBefore"));
    Tap("ButtonBatsu");  // not guarded: it closes the close-up and rebuilds the room mid-catch
    Settle();
    EXPECT_TRUE(Active("Room5"));
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_TRUE(UserData::GetFlag("OnClickTrapBefore"));
    EXPECT_TRUE(Active("Saucepan4"));
    EXPECT_FALSE(Active("Raccoon"));
    gm->OnClickLeftButton();
    EXPECT_EQ(UserData::nowRoomNumber, 4);
}

TEST_F(Rooms, TheCatchStopsARunningDash) {
    UserData::SetFlag("UseItemRod", true);
    UserData::SetFlag("RaccoonMove", true);
    UserData::SetItemNumber(1, item::kCupNoodles);
    EnterRoom(5);
    StepSeconds(1.0f);  // walking right
    Tap("Raccoon");     // a dash to the right: 0.5 s pause, then 1 s on the way
    UserData::selectedItem = item::kCupNoodles;
    Tap("Saucepan2");
    StepSeconds(0.75f);
    EXPECT_TRUE(UserData::isAnimation);
    StepSeconds(1.5f);
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_TRUE(UserData::GetFlag("OnClickTrapBefore"));
    ASSERT_NE(Raccoon(), nullptr);
    EXPECT_NEAR(Raccoon()->position.x, 20, 0.01);
    EXPECT_NEAR(Raccoon()->position.y, -370, 0.01);
    EXPECT_TRUE(Active("Saucepan4"));
}

// Angles that compare equal only with a tolerance still pick the right dash.
struct Dash {
    float facing;
    float endX;
};
void PrintTo(const Dash& d, std::ostream* os) { *os << "facing " << d.facing; }

class RaccoonDash : public Rooms, public ::testing::WithParamInterface<Dash> {};

TEST_P(RaccoonDash, TheRaccoonDashesTheWayItFaces) {
    const Dash& c = GetParam();
    UserData::SetFlag("RaccoonMove", true);
    EnterRoom(5);
    StepSeconds(0.5f);
    facing::Set(Raccoon(), c.facing);
    Kitchen()->RaccoonRanning();
    StepSeconds(1.8f);
    EXPECT_NEAR(Raccoon()->position.x, c.endX, 0.01);
    // it turns about at the edge and shows the whole picture again
    EXPECT_NEAR(std::fabs(Raccoon()->scale.x), 1.0f, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RaccoonDash,
                         ::testing::Values(Dash{-180, 500}, Dash{179.9999f, 500}, Dash{180, 500}, Dash{0.0001f, -500},
                                           Dash{360, -500}));

TEST_F(Rooms, TheWalkEndsAtTheLeftFacingRight) {
    UserData::SetFlag("RaccoonMove", true);
    EnterRoom(5);
    StepSeconds(4.0f);
    EXPECT_TRUE(facing::IsAsDrawn(facing::Angle(Raccoon()))) << "turned round at the right end";
    EXPECT_NEAR(Raccoon()->scale.x, 1.0f, 0.01);
    StepSeconds(84.0f);
    EXPECT_NEAR(Raccoon()->position.x, -500, 0.01);
    EXPECT_NEAR(Raccoon()->position.y, -450, 0.01);
    EXPECT_TRUE(facing::IsTurned(facing::Angle(Raccoon())));
    EXPECT_NEAR(Raccoon()->scale.x, -1.0f, 0.01);
}

}  // namespace
