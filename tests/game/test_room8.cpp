// The attic: the mouse box's digit lock, the book that turns into the treasure, and the room whose
// only exit is guarded by isAnimation.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "game/puzzles/DetailMouseBoxController.h"

namespace {

class Attic : public GameFixture {
public:
    GameManager* gm = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        gm = EnterGame();
        ASSERT_NE(gm, nullptr);
        UserData::nowRoomNumber = 8;
        gm->ChangeRoom(8);
        Settle();
    }
    void OpenBox() {
        Tap("WoodBox");
        Settle();
        ASSERT_TRUE(Active("Detail_MouseBox"));
    }
    int Digit(int panel) { return UserData::GetQuestAnswer("MouseBoxQuestNumber", panel); }
    std::string PanelPicture(int panel) {
        auto* s = world->FindObject("Panel" + std::to_string(panel))->GetComponent<eng::Sprite>();
        return s->asset ? s->asset->name : "";
    }
    void TapPanel(int panel, int times) {
        for (int i = 0; i < times; ++i) {
            Tap("Panel" + std::to_string(panel));
            Step(3);  // past the three-frame guard; panels take chained taps
        }
    }
    bool Played(const std::string& clip) {
        auto clips = Sound::TakeStartedClips();
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
    void CloseText() {
        Tap("TextArea");
        Step(2);
    }
    bool Stored(const std::string& key) { return store->Get(key).has_value(); }
    float Alpha(const std::string& name) { return world->FindObject(name)->GetComponent<eng::Sprite>()->color.a; }
};

// Digits 0 to 9 where the other locks run from 1; what a first visit stores and shows.
TEST_F(Attic, DigitsStartAtZeroAndAFirstVisitWritesNothing) {
    OpenBox();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(Stored("MouseBoxQuestNumber" + std::to_string(i))) << i;
        EXPECT_EQ(PanelPicture(i), "DetailMouseBox_Panel0");
    }
    // Ten taps walk 1 … 9 and back to 0, each saved as it is shown.
    for (int v = 1; v <= 10; ++v) {
        TapPanel(1, 1);
        EXPECT_EQ(Digit(1), v % 10);
        EXPECT_EQ(PanelPicture(1), "DetailMouseBox_Panel" + std::to_string(v % 10));
    }
    EXPECT_TRUE(Stored("MouseBoxQuestNumber1"));
    EXPECT_FALSE(Stored("MouseBoxQuestNumber2"));
}

TEST_F(Attic, AValueOutOfRangeShowsNoPictureAndWrapsToZero) {
    UserData::SetQuestAnswer("MouseBoxQuestNumber", 3, 57);
    OpenBox();
    EXPECT_EQ(PanelPicture(3), "");
    TapPanel(3, 1);
    EXPECT_EQ(Digit(3), 0);
    EXPECT_EQ(PanelPicture(3), "DetailMouseBox_Panel0");
}

TEST_F(Attic, AWrongCodeTurnsEveryDigitBackToZeroAndSavesIt) {
    OpenBox();
    TapPanel(1, 6);
    TapPanel(2, 2);
    TapPanel(3, 3);
    TapPanel(4, 5);
    Sound::TakeStartedClips();
    Tap("ButtonOK");
    Step(2);
    EXPECT_TRUE(Played("hazure"));
    EXPECT_FALSE(UserData::GetFlag("MouseBoxQuestClear"));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(Stored("MouseBoxQuestNumber" + std::to_string(i)));
        EXPECT_EQ(Digit(i), 0);
        EXPECT_EQ(PanelPicture(i), "DetailMouseBox_Panel0");
    }
    // Untouched digits compare like any other code.
    CloseText();
    Step(60);
    Tap("ButtonOK");
    Step(2);
    EXPECT_FALSE(UserData::GetFlag("MouseBoxQuestClear"));
}

// Solved, every panel, OK and the lid open the box instead of doing nothing.
TEST_F(Attic, OnceSolvedAPanelOkOrTheLidOpensTheBox) {
    for (const char* opener : {"Panel3", "ButtonOK", "CloseBase"}) {
        SCOPED_TRACE(opener);
        store->DeleteAll();
        UserData::SetFlag("TutorialFinish", true);
        OpenBox();
        Sound::TakeStartedClips();
        Tap("CloseBase");  // before the code is found the lid does nothing
        Step(2);
        EXPECT_FALSE(UserData::GetFlag("OnClickMouseBox"));
        EXPECT_FALSE(Played("pyoko"));
        TapPanel(1, 6);
        TapPanel(2, 2);
        TapPanel(3, 3);
        TapPanel(4, 4);
        Step(60);
        Tap("ButtonOK");
        Step(2);
        EXPECT_TRUE(UserData::GetFlag("MouseBoxQuestClear"));
        EXPECT_TRUE(Played("answer"));
        EXPECT_TRUE(Active("CloseBase"));  // the code shows, the box is still shut
        CloseText();
        Step(60);
        Tap(opener);
        Step(2);
        EXPECT_TRUE(UserData::GetFlag("OnClickMouseBox"));
        EXPECT_EQ(Digit(3), 3) << "the tap that opens the box does not turn a digit";
        EXPECT_FALSE(Played("pyoko"));
        EXPECT_FALSE(Active("CloseBase"));
        EXPECT_TRUE(Active("OpenBase"));
        EXPECT_TRUE(Active("Shine"));
        float r0 = world->FindObject("Shine")->rotation;
        StepSeconds(2);
        EXPECT_NEAR(world->FindObject("Shine")->rotation - r0, 90, 3);  // a turn every 8 seconds
        Tap("ButtonBatsu");
        Settle();
    }
}

TEST_F(Attic, TheOpenedBoxComesBackWithoutItsShine) {
    UserData::SetFlag("MouseBoxQuestClear", true);
    UserData::SetFlag("OnClickMouseBox", true);
    OpenBox();
    EXPECT_TRUE(Active("OpenBase"));
    EXPECT_TRUE(Active("Book1"));
    EXPECT_FALSE(Active("Shine"));
    EXPECT_FALSE(Active("Panel1"));
}

// The faded book stays where it was; the treasure in front of it takes the taps, the book never
// plays its sound twice, and a treasure not yet showing cannot be taken.
TEST_F(Attic, TheTreasureTakesTheTapsOnTheFadedBook) {
    UserData::SetFlag("MouseBoxQuestClear", true);
    UserData::SetFlag("OnClickMouseBox", true);
    OpenBox();
    auto* box = world->FindObject("Detail_MouseBox")->GetComponent<DetailMouseBoxController>();
    ASSERT_NE(box, nullptr);
    box->GetItemBag();  // the treasure is not there before the book is tapped
    EXPECT_FALSE(UserData::GetFlag("GetItemBag"));
    Sound::TakeStartedClips();
    Tap("Book1");
    Step(1);
    EXPECT_TRUE(Played("holy"));
    EXPECT_TRUE(UserData::GetFlag("OnClickBook"));
    EXPECT_TRUE(Active("Book2"));
    // Tapped while it is still appearing, the treasure waits until it can be seen.
    EXPECT_LT(Alpha("Book2"), 0.3f);
    Tap("Book2");
    Step(2);
    EXPECT_FALSE(UserData::GetFlag("GetItemBag"));
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Alpha("Book2"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("Book1"), 0.0f);
    // A tap where the book lay reaches the treasure.
    eng::Object* book1 = world->FindObject("Book1");
    float x, y;
    world->HitCentre(book1, &x, &y);
    world->QueuePointerDown(x, y);
    world->QueuePointerUp(x, y);
    Step(2);
    EXPECT_TRUE(UserData::GetFlag("GetItemBag"));
    EXPECT_EQ(GameManager::SlotItem(1), 27);
    auto clips = Sound::TakeStartedClips();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "holy"), 0);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "special"), 1);
    EXPECT_FALSE(Active("Book1"));
    EXPECT_FALSE(Active("Book2"));
}

TEST_F(Attic, AFullBagLeavesTheTreasureInTheBox) {
    for (int s = 1; s <= 6; ++s) UserData::SetInt("Item" + std::to_string(s), s);
    UserData::SetInt("ItemCount", 6);
    UserData::SetFlag("ItemMax", true);
    UserData::SetFlag("MouseBoxQuestClear", true);
    UserData::SetFlag("OnClickMouseBox", true);
    UserData::SetFlag("OnClickBook", true);
    OpenBox();
    EXPECT_TRUE(Active("Book2"));
    EXPECT_FLOAT_EQ(Alpha("Book2"), 1.0f);
    Tap("Book2");
    Step(2);
    EXPECT_TRUE(Active("Popup_ItemMax"));
    EXPECT_FALSE(UserData::GetFlag("GetItemBag"));
    EXPECT_TRUE(Active("Book2"));
}

// Whatever runs in the attic, the floor hole works again when it is over.
TEST_F(Attic, NothingLeavesTheOnlyExitLocked) {
    UserData::SetInt("Item1", 25);
    UserData::SetInt("ItemCount", 1);
    gm->ChangeRoom(8);
    Settle();
    // The still: tapped again during its fade-in, both fades run out.
    Tap("Shouji1");
    EXPECT_TRUE(UserData::isAnimation);
    Step(20);
    Tap("Still");
    StepSeconds(1.2f);
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_TRUE(UserData::GetFlag("OnClickShouji"));
    EXPECT_FALSE(Active("Still"));
    EXPECT_TRUE(Active("Shouji2"));
    // The mouse's move: the hole waits for it.
    gm->OnClickItemBag(1);
    Tap("Mouse1");
    EXPECT_TRUE(UserData::isAnimation);
    EXPECT_FALSE(Active("Mouse1"));
    StepSeconds(1.0f);
    Tap("FloorHole");
    Step(20);
    EXPECT_EQ(UserData::nowRoomNumber, 8);
    StepSeconds(0.3f);
    EXPECT_TRUE(Active("MouseShadow"));
    StepSeconds(1.3f);
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_TRUE(Active("Fukidashi2"));
    eng::Object* mouse = world->FindObject("Mouse2");
    EXPECT_FLOAT_EQ(mouse->position.x, 50);
    EXPECT_FLOAT_EQ(mouse->position.y, -210);
    Step(30);
    Tap("FloorHole");
    Settle();
    EXPECT_EQ(UserData::nowRoomNumber, 2);
}

TEST_F(Attic, AViewDestroyedMidAnimationDoesNotKeepTheGuard) {
    Tap("Shouji1");
    ASSERT_TRUE(UserData::isAnimation);
    Step(10);
    world->LoadScene("TitleScene");
    Step(3);
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_FALSE(UserData::GetFlag("OnClickShouji"));
}

}  // namespace
