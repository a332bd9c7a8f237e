// The game lets the window sleep when nothing moves: every screen at rest is idle, and a fade,
// a tap's locks, the reload lock, a pause to answer and a new window shape keep it awake exactly
// as long as they run.
#include <gtest/gtest.h>

#include <limits>

#include "GameFixture.h"
#include "game/framework/ClickEvent.h"

namespace {

constexpr double kTwoFrames = 2.0 / 60.0;

class IdleGame : public GameFixture {
protected:
    // The window would sleep through the next frames.
    bool Asleep() const { return world->IdleSeconds() > kTwoFrames; }
    // Frames stepped while the world needs every frame (at most limit).
    int FramesAwake(int limit = 600) {
        int n = 0;
        while (world->IdleSeconds() == 0 && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
};

TEST_F(IdleGame, EveryScreenAtRestLetsTheWindowSleep) {
    for (const char* scene : {"TitleScene", "MangaScene", "GameScene", "HintScene"}) {
        SCOPED_TRACE(scene);
        UserData::SetFlag("TutorialFinish", true);
        EnterScene(scene);
        StepSeconds(3);  // the title logo's landing and the start's sounds are over
        EXPECT_TRUE(Asleep()) << world->IdleSeconds();
    }
}

TEST_F(IdleGame, AFadeNeedsEachOfItsFrames) {
    EnterGame();
    StepSeconds(1);
    ASSERT_TRUE(Asleep());
    Tap("DownButton");
    int frames = 1;  // the tap's
    while (BlackOutController::isBlackOuting && frames < 100) {
        ASSERT_EQ(world->IdleSeconds(), 0) << "frame " << frames << " of the fade";
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 32) << "the overlay is gone in frame 31 after the tap";
    FramesAwake();
    StepSeconds(1);
    EXPECT_TRUE(Asleep());
}

TEST_F(IdleGame, ATapsLocksKeepItAwakeForFramesAndWakeItForSeconds) {
    EnterGame();
    eng::Object* box = world->CreateObject("Box");
    box->AddComponent<eng::HitArea>()->width = 100;
    int runs = 0;
    ClickEvent::SetOnClickEvent(eng::ObjRef(box), [&] { ++runs; });
    // The start lock (0.3 s) is timed: the world may sleep until it ends.
    EXPECT_NEAR(world->IdleSeconds(), 0.3, 1e-4);
    StepSeconds(0.3f);
    world->QueuePointerDown(0, 0);
    world->QueuePointerUp(0, 0);
    EXPECT_EQ(world->IdleSeconds(), 0) << "a tap waits";
    Step();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(FramesAwake(), 3) << "the three-frame lock";
    EXPECT_NEAR(world->IdleSeconds(), 1.0 - 3.0 / 60, 1e-4) << "the same-object lock";
    StepSeconds(1 - 3.0f / 60);
    EXPECT_EQ(world->IdleSeconds(), std::numeric_limits<double>::infinity());
}

TEST_F(IdleGame, GameScreenCountdownsAndChangesNeedFrames) {
    EnterGame();
    StepSeconds(1);
    ASSERT_TRUE(Asleep());

    GameManager::isPushReload = true;  // the reload button's 0.7 s lock counts down in Update
    EXPECT_EQ(FramesAwake(), 42);
    EXPECT_FALSE(GameManager::isPushReload);

    UserData::SetFlag("pause", true);  // the game came back from the background: answered next frame
    EXPECT_EQ(FramesAwake(), 1);

    world->SetOutput(900, 1200);  // a new window shape: the panels fit themselves next frame
    EXPECT_EQ(FramesAwake(), 1);
    EXPECT_TRUE(Asleep());
}

}  // namespace
