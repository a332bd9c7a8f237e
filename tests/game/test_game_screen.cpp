// The game screen: arrows, the button lock, the down-arrow map, the bag, tap texts and the fade.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "MonkeyStarts.h"
#include "game/framework/ClickEvent.h"
#include "game/rooms/ViewController.h"
#include "game/tables/Items.h"

namespace {

using GameScreen = GameFixture;

TEST_F(GameScreen, ArrowTable) {
    GameManager* gm = EnterGame();
    ASSERT_NE(gm, nullptr);
    // In a close-up the code does not matter except for N: LR and the empty string both give down
    // alone. Outside one, B adds the down arrow and A stands for all three.
    struct Case {
        bool detail;
        const char* code;
        bool l, r, d;
    } cases[] = {
        {false, "L", true, false, false}, {false, "R", false, true, false},  {false, "LR", true, true, false},
        {false, "BL", true, false, true}, {false, "BR", false, true, true},  {false, "A", true, true, true},
        {false, "B", false, false, true}, {false, "N", false, false, false}, {true, "N", false, false, false},
        {true, "", false, false, true},   {true, "LR", false, false, true},
    };
    for (auto& c : cases) {
        UserData::isDetail = c.detail;
        gm->SetArrow(c.code);
        EXPECT_EQ(Active("LeftButton"), c.l) << c.code;
        EXPECT_EQ(Active("RightButton"), c.r) << c.code;
        EXPECT_EQ(Active("DownButton"), c.d) << c.code;
        EXPECT_TRUE(Active("ArrowButton"));
    }
    UserData::isDetail = false;
    gm->SetArrow("A");
    gm->SetArrow("XYZ");  // unknown codes leave the arrows as they were
    gm->SetArrow("");
    EXPECT_TRUE(Active("LeftButton") && Active("RightButton") && Active("DownButton"));
}

TEST_F(GameScreen, EachRoomShowsItsArrowsAndPlate) {
    GameManager* gm = EnterGame();
    // Indexed by room number, so entry 0 is a filler. Room 2 has R, room 8 has N and shows no
    // arrow.
    const char* codes[] = {"", "B", "R", "B", "LR", "L", "B", "B", "N"};
    for (int n = 1; n <= 8; ++n) {
        UserData::nowRoomNumber = n;
        gm->ChangeRoom(n);
        Settle();
        bool l = false, r = false, d = false;
        std::string c = codes[n];
        l = c == "LR" || c == "L";
        r = c == "LR" || c == "R";
        d = c == "B";
        EXPECT_EQ(Active("LeftButton"), l) << n;
        EXPECT_EQ(Active("RightButton"), r) << n;
        EXPECT_EQ(Active("DownButton"), d) << n;
        EXPECT_TRUE(Active("Room" + std::to_string(n)));
        auto* plate = world->FindObject("RoomName")->GetComponent<eng::Sprite>();
        ASSERT_NE(plate->asset, nullptr);
        EXPECT_EQ(plate->asset->name, "RoomName" + std::to_string(n));
        ASSERT_EQ(gm->room.Get()->Children().size(), 1u);  // exactly one room view after a change
    }
}

TEST_F(GameScreen, SecondPressWithinTheLockIsIgnored) {
    GameManager* gm = EnterGame();
    UserData::nowRoomNumber = 4;
    gm->ChangeRoom(4);
    Settle();
    gm->OnClickLeftButton();
    EXPECT_TRUE(GameManager::isPushReload);
    EXPECT_EQ(UserData::nowRoomNumber, 3);
    gm->OnClickLeftButton();  // locked (and the screen is fading)
    EXPECT_EQ(UserData::nowRoomNumber, 3);
    // 0.75 s must be enough for the lock to end; later tests step 0.8 s between presses for the
    // same reason.
    StepSeconds(0.75f);
    EXPECT_FALSE(GameManager::isPushReload);
    Settle();
    EXPECT_TRUE(Active("Room3"));
    // Popups and animations lock the arrows too.
    UserData::showPopup = true;
    // Down from room 3 leads to room 1, as the next test's table says, so a press that got through
    // would change the number.
    gm->OnClickDownButton();
    EXPECT_EQ(UserData::nowRoomNumber, 3);
    UserData::showPopup = false;
    UserData::isAnimation.Hold(this);
    gm->OnClickDownButton();
    EXPECT_EQ(UserData::nowRoomNumber, 3);
}

TEST_F(GameScreen, DownArrowMap) {
    GameManager* gm = EnterGame();
    // Indexed by the room left; entry 0 is a filler. Rooms 2, 4 and 5 map to themselves: the press
    // still takes the lock and plays its sound, but with no change of room there is no fade.
    int expected[] = {0, 3, 2, 1, 4, 5, 4, 6, 2};
    for (int from = 1; from <= 8; ++from) {
        UserData::nowRoomNumber = from;
        gm->ChangeRoom(from);
        Settle();
        StepSeconds(0.8f);
        Sound::TakeStartedClips();
        gm->OnClickDownButton();
        EXPECT_TRUE(GameManager::isPushReload) << from;
        auto clips = Sound::TakeStartedClips();
        EXPECT_NE(std::find(clips.begin(), clips.end(), "pyoko"), clips.end()) << from;
        EXPECT_EQ(UserData::nowRoomNumber, expected[from]) << "down from " << from;
        EXPECT_EQ(BlackOutController::isBlackOuting, expected[from] != from) << from;
        Settle();
        StepSeconds(0.8f);
    }
}

TEST_F(GameScreen, LeftAndRightNeverLeaveTheHouse) {
    GameManager* gm = EnterGame();
    UserData::nowRoomNumber = 1;
    gm->OnClickLeftButton();
    EXPECT_EQ(UserData::nowRoomNumber, 1);
    // Waits for the lock to end. Otherwise the second press would be ignored and the check for
    // room 8 would hold without testing the edge.
    StepSeconds(0.8f);
    UserData::nowRoomNumber = 8;
    gm->OnClickRightButton();
    EXPECT_EQ(UserData::nowRoomNumber, 8);
}

TEST_F(GameScreen, CloseUpShowsDownOnlyAndClosingRebuildsTheRoom) {
    GameManager* gm = EnterGame();
    // Kept for its address alone. Closing must build a new room view, so the old one may be gone
    // when the two are compared.
    eng::Object* roomBefore = gm->room.Get()->Children()[0].get();
    gm->ShowDetail("Shoes");
    Settle();
    EXPECT_TRUE(UserData::isDetail);
    EXPECT_TRUE(Active("Detail_Shoes"));
    EXPECT_FALSE(Active("LeftButton") || Active("RightButton"));
    EXPECT_TRUE(Active("DownButton"));
    gm->IsItemMax();  // the items-full popup does not block the arrows; closing takes it along
    EXPECT_TRUE(Active("Popup_ItemMax"));
    gm->OnClickDownButton();
    Step();
    EXPECT_FALSE(Active("Popup_ItemMax"));
    Settle();
    EXPECT_FALSE(UserData::isDetail);
    EXPECT_FALSE(Active("Detail_Shoes"));
    ASSERT_EQ(gm->room.Get()->Children().size(), 1u);
    EXPECT_NE(gm->room.Get()->Children()[0].get(), roomBefore);

    // An animation of the close-up is cut off by the close: the guard does not outlive it.
    gm->ShowDetail("Shoes");
    Settle();
    eng::Object* shoes = world->FindObject("Detail_Shoes");
    ASSERT_NE(shoes, nullptr);
    UserData::isAnimation.Hold(shoes->GetComponent<ViewController>());
    gm->HideDetail();
    Settle();
    EXPECT_FALSE(UserData::isAnimation);
}

// A close-up's background takes every tap aimed at the room beneath it: a tap through the shrine
// close-up once walked the player into the bathroom with the close-up still open.
TEST_F(GameScreen, NoTapReachesTheRoomUnderACloseUp) {
    for (auto& [room, closeUp] : CloseUps(ESCAPE_CONTENT_DIR)) {
        // Entering the game uses the flag up, as FirstRoomKeepsTheRoomOnlyAfterHintOrContinue
        // shows, so it is set again for each close-up.
        UserData::SetFlag("IsHint", true);  // keeps the room
        UserData::nowRoomNumber = room;
        GameManager* gm = EnterGame();
        ASSERT_NE(gm, nullptr);
        gm->ShowDetail(closeUp);
        Step(3);
        Settle();
        // Active is asked first because Find is called on the result: a close-up that did not open
        // gives a null bg and a message with its name, not a crash.
        eng::Object* bg = Active("Detail_" + closeUp) ? world->FindObject("Detail_" + closeUp)->Find("Bg") : nullptr;
        ASSERT_NE(bg, nullptr) << closeUp;
        auto* picture = bg->GetComponent<eng::Sprite>();
        ASSERT_NE(picture, nullptr) << closeUp;
        float cx, cy;
        world->HitCentre(bg, &cx, &cy);
        std::string leaks;
        // Ten fractions per axis from -0.45 to 0.45 give 100 points inside the picture. The bound
        // is 0.46 because adding 0.1f repeatedly may land just above 0.45 and would otherwise lose
        // the last one.
        for (float fx = -0.45f; fx <= 0.46f; fx += 0.1f)
            for (float fy = -0.45f; fy <= 0.46f; fy += 0.1f) {
                eng::Object* hit = world->HitTest(cx + fx * picture->width, cy + fy * picture->height);
                // A hit counts as a leak if the room node is among its parents or is the hit
                // itself. No hit at all ends the loop at once and is no leak.
                for (eng::Object* o = hit; o; o = o->Parent())
                    if (o == gm->room.Get()) leaks += " " + hit->Name();
            }
        EXPECT_EQ(leaks, "") << "Detail_" << closeUp << " lets taps through to room " << room << ":" << leaks;
    }
}

// Between the escape door's tap and the ending nothing else starts: a tap on the shoes once opened
// their close-up, whose fade the ending's scene change then turned round half way.
TEST_F(GameScreen, NothingStartsBetweenTheEscapeDoorAndTheEnding) {
    UserData::SetFlag("GetItemBag", true);
    GameManager* gm = EnterGame();
    ASSERT_NE(gm, nullptr);
    Tap("DoorRight");
    Step(6);
    for (const char* name : {"Shoes", "Coat", "Vase"}) Tap(name);
    // At most 180 frames, looked at one by one, so a close-up that opens and goes again is caught
    // too. If the ending does not come in that time, the check after the loop fails.
    for (int f = 0; f < 60 * 3 && world->SceneName() == "GameScene"; ++f) {
        ASSERT_TRUE(gm->detail.Get()->Children().empty()) << "a close-up opened, frame " << f;
        Step();
    }
    EXPECT_EQ(world->SceneName(), "MangaScene");
}

TEST_F(GameScreen, BagSelectionAndPopup) {
    // Slots count from 1. Cup noodles are item 5 and the rod is item 6: clicks pass the slot,
    // while selectedItem and popItemNumber hold the item number.
    UserData::SetItemNumber(1, item::kCupNoodles);
    UserData::SetItemNumber(2, item::kRod);
    GameManager* gm = EnterGame();
    EXPECT_TRUE(Active("Item_1") && Active("Item_2"));
    EXPECT_FALSE(Active("Item_3"));
    gm->OnClickItemBag(1);
    EXPECT_EQ(UserData::selectedItem, 5);
    EXPECT_TRUE(Active("ItemSelect_1"));
    gm->OnClickItemBag(2);
    EXPECT_EQ(UserData::selectedItem, 6);
    EXPECT_FALSE(Active("ItemSelect_1"));
    EXPECT_TRUE(Active("ItemSelect_2"));
    gm->OnClickItemBag(2);  // the selected item again opens its popup
    EXPECT_TRUE(UserData::showPopup);
    EXPECT_EQ(gm->popItemNumber, 6);
    gm->OnClickItemBag(4);  // an empty slot deselects
    EXPECT_EQ(UserData::selectedItem, 0);
    EXPECT_FALSE(Active("ItemSelect_2"));
    UserData::isAnimation.Hold(this);
    gm->OnClickItemBag(1);
    EXPECT_EQ(UserData::selectedItem, 0);
}

TEST_F(GameScreen, FullBagLostItemFreesExactlyThatSlot) {
    GameManager* gm = EnterGame();
    // Items 5 to 10 go into slots 1 to 6 in order, so item 7 is in slot 3. The sixth also sets
    // ItemMax.
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(gm->GetItem(i + 4, false));
    EXPECT_TRUE(UserData::GetFlag("ItemMax"));
    EXPECT_EQ(UserData::GetInt("ItemCount"), 6);
    EXPECT_FALSE(gm->GetItem(item::kCatBall, true));  // nothing stored, no popup
    EXPECT_FALSE(UserData::showPopup);
    EXPECT_EQ(gm->popItemNumber, 20);
    gm->LostItem(7);  // slot 3
    EXPECT_FALSE(UserData::GetFlag("ItemMax"));
    EXPECT_EQ(UserData::GetItemNumber(3), 0);
    EXPECT_TRUE(gm->GetItem(item::kCatBall, true));
    EXPECT_EQ(UserData::GetItemNumber(3), 20);
    EXPECT_TRUE(UserData::showPopup);
}

TEST_F(GameScreen, DriftedCountersAreRewrittenFromTheSlots) {
    UserData::SetInt("ItemCount", 6);  // an edited store: six claimed, none held
    UserData::SetFlag("ItemMax", true);
    UserData::SetItemNumber(2, 99);  // no such item: shown empty
    UserData::SetItemNumber(4, -3);
    // Entering the game counts the slots again. 99 and -3 are no items, so the count becomes 0 and
    // ItemMax is cleared, and the next item can go into slot 1.
    GameManager* gm = EnterGame();
    EXPECT_EQ(UserData::GetInt("ItemCount"), 0);
    EXPECT_FALSE(UserData::GetFlag("ItemMax"));
    EXPECT_FALSE(Active("Item_2") || Active("Item_4"));
    EXPECT_TRUE(gm->GetItem(item::kHandkerchief, false));
    EXPECT_EQ(UserData::GetItemNumber(1), 1);
    EXPECT_EQ(UserData::GetInt("ItemCount"), 1);
}

TEST_F(GameScreen, UseItemConsumesOrOnlyDeselects) {
    UserData::SetItemNumber(1, item::kCupNoodles);
    GameManager* gm = EnterGame();
    gm->UseItem(false);  // nothing selected: nothing happens
    EXPECT_EQ(UserData::GetItemNumber(1), 5);
    gm->OnClickItemBag(1);
    // true keeps the item and only clears the selection, so it has to be selected again before the
    // call with false, which empties the slot.
    gm->UseItem(true);
    EXPECT_EQ(UserData::selectedItem, 0);
    EXPECT_EQ(UserData::GetItemNumber(1), 5);
    gm->OnClickItemBag(1);
    gm->UseItem(false);
    EXPECT_EQ(UserData::GetItemNumber(1), 0);
    EXPECT_EQ(UserData::GetInt("ItemCount"), 0);
}

TEST_F(GameScreen, ContinuationPagesNeedOneTapEachAndTheChainGivesTheCopter) {
    GameManager* gm = EnterGame();
    gm->ShowTapText("GetItemPropeller");
    EXPECT_TRUE(Active("TextArea"));
    auto text = [&] { return world->FindObject("NText")->GetComponent<eng::Text>()->text; };
    EXPECT_EQ(text(), "よくぞネコネコボールを７つ集めたにゃ～");
    // Three taps pass through the continuation pages, the fourth closes the box. tapTextCount
    // grows with the pages and is 0 again at the end.
    gm->HideTapText();
    EXPECT_EQ(gm->tapTextCount, 1);
    EXPECT_EQ(text(), "なんでも望みをかなえてあげるにゃ～");
    gm->HideTapText();
    // Emptied just before the tap that grants the item, so the fanfare belongs to that tap. The
    // same tap sets the flag and puts item 21 into slot 1.
    Sound::TakeStartedClips();
    gm->HideTapText();
    EXPECT_EQ(gm->tapTextData.id, "GetItemPropellerContinuation3");
    EXPECT_TRUE(UserData::GetFlag("GetItemPropeller"));
    EXPECT_EQ(UserData::GetItemNumber(1), 21);
    auto clips = Sound::TakeStartedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "fanfare"), clips.end());
    gm->HideTapText();  // the item popup closes with the box
    EXPECT_FALSE(Active("TextArea"));
    EXPECT_FALSE(UserData::showPopup);
    EXPECT_EQ(gm->tapTextCount, 0);
    // A new text always starts on its first page.
    gm->ShowTapText("GetItemPropeller");
    gm->HideTapText();
    gm->ShowTapText("GetItemPropeller");
    EXPECT_EQ(gm->tapTextCount, 0);
}

TEST_F(GameScreen, FirstRoomKeepsTheRoomOnlyAfterHintOrContinue) {
    // A flag alone is not enough: with IsHint room 5 stays, but 0 and 12 are no rooms and lead to
    // room 1, as does a start without a flag. Entering clears both flags, so they do not carry
    // over to the next case.
    struct Case {
        const char* flag;
        int before, after;
    } cases[] = {{nullptr, 5, 1}, {"IsHint", 5, 5}, {"GameOverContinue", 7, 7}, {"IsHint", 0, 1}, {"IsHint", 12, 1}};
    for (auto& c : cases) {
        UserData::nowRoomNumber = c.before;
        if (c.flag) UserData::SetFlag(c.flag, true);
        GameManager* gm = EnterGame();
        EXPECT_EQ(UserData::nowRoomNumber, c.after) << (c.flag ? c.flag : "none") << " " << c.before;
        EXPECT_FALSE(UserData::GetFlag("IsHint") || UserData::GetFlag("GameOverContinue"));
        EXPECT_TRUE(Active("Room" + std::to_string(c.after)));
        EXPECT_TRUE(UserData::GetFlag("GameStart"));
        (void)gm;
    }
}

TEST_F(GameScreen, SetUpClearsStaleRuntimeValuesAndShowsTheTutorialOnce) {
    UserData::showPopup = true;
    UserData::selectedItem = item::kSword;  // not in the bag
    // With false the tutorial shows, and it counts as a popup. showPopup is therefore true here
    // because of the tutorial, not because of the stale value set above.
    EnterGame(false);
    EXPECT_TRUE(UserData::showPopup);  // the tutorial is up
    EXPECT_EQ(UserData::selectedItem, 0);
    Tap("ButtonTutorial");
    EXPECT_TRUE(Active("Tutorial2"));
    Tap("ButtonTutorial");
    Step();
    EXPECT_FALSE(UserData::showPopup);
    EXPECT_TRUE(UserData::GetFlag("TutorialFinish"));
}

TEST_F(GameScreen, InterstitialAfterThreeHintVisits) {
    UserData::SetInt("showHintCount", 2);
    EnterGame();
    EXPECT_EQ(UserData::GetInt("showHintCount"), 2);
    // At 2 the count is left alone; at 3 entering the scene sets it back to 0, so the next round
    // starts over.
    UserData::SetInt("showHintCount", 3);
    world->LoadScene("GameScene");
    Step(3);
    EXPECT_EQ(UserData::GetInt("showHintCount"), 0);
}

// Counted from the frame of the tap that starts the change (frame 0): the room is replaced in
// frame 14 and the overlay is gone in frame 31.
TEST_F(GameScreen, FadeFrameNumbersOfARoomChange) {
    GameManager* gm = EnterGame();
    eng::ObjRef oldRoom(gm->room.Get()->Children()[0].get());
    Tap("DownButton");  // frame 0
    EXPECT_TRUE(BlackOutController::isBlackOuting);
    // The tap is frame 0, so 13 steps stand at frame 13, the last with the old room. One more
    // gives 14, 16 more give 30 with the overlay still up, and the last gives 31.
    Step(13);
    EXPECT_TRUE(oldRoom.Alive());
    EXPECT_FALSE(Active("Room3"));
    Step();
    EXPECT_FALSE(oldRoom.Alive());
    EXPECT_TRUE(Active("Room3"));
    Step(16);
    EXPECT_TRUE(BlackOutController::isBlackOuting && BlackOutController::GO.ActiveSelf());
    Step();
    EXPECT_FALSE(BlackOutController::isBlackOuting || BlackOutController::GO.ActiveSelf());
}

// A view that a tap creates is set up in the next frame, like any other.
TEST_F(GameScreen, APopupOpenedByATapIsSetUpTheFrameAfter) {
    EnterGame();
    Tap("Coat");
    ASSERT_TRUE(Active("Popup_GetItem"));
    EXPECT_EQ(world->pendingSetups, 1);
    Step();
    EXPECT_EQ(world->pendingSetups, 0);
}

TEST_F(GameScreen, OverlappingFadesRunEveryCompletionOnceAndNeverStayBlack) {
    EnterGame();
    int a = 0, b = 0;
    BlackOutController::ToBlack([&] {
        ++a;
        BlackOutController::FromBlack();
    });
    // Five frames in, well before the frame 14 in which a room change swaps its views, so the
    // second request overlaps the first.
    Step(5);
    BlackOutController::ToBlack([&] { ++b; });  // never asks for the fade back
    Step(60);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(BlackOutController::isBlackOuting);
    // A completion that throws must neither escape the step nor leave the overlay up.
    BlackOutController::ToBlack([] { throw std::runtime_error("broken completion"); });
    Step(60);
    EXPECT_FALSE(BlackOutController::isBlackOuting);
    // The fade counts frames, not time.
    world->timeScale = 0;
    BlackOutController::ToBlack([] { BlackOutController::FromBlack(); });
    // A room change is over in frame 31, so 32 steps are enough if the fade does not wait for the
    // stopped clock.
    Step(32);
    EXPECT_FALSE(BlackOutController::isBlackOuting);
    world->timeScale = 1;
}

}  // namespace
