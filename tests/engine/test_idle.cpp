// The idle world: what keeps it needing frames (routines, delayed calls, tweens, animations,
// input, a scene to load, Updates with work), how long it may sleep, and the window's pacing of
// frames around sleeps, which must count the same frames and end the same waits at the same moments
// as a loop that steps every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/app/FramePacer.h"
#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using eng::FramePacer;

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr float kFrame = 1.0f / 60.0f;

// Counts down a number of frames in its Update and says so.
class Countdown : public eng::Component {
public:
    explicit Countdown(int frames) : left(frames) { wantsUpdate_ = true; }
    void Update(float) override {
        if (left > 0) --left;
    }
    bool NeedsFrame() const override { return left > 0; }
    int left;
};

// An Update that does not say whether it has work: it keeps the world awake.
class Polling : public eng::Component {
public:
    Polling() { wantsUpdate_ = true; }
    void Update(float) override {}
};

class IdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "idle-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "Animations");
        std::ofstream(dir / "Animations/Nod.json") << R"({"length": 0.5, "tracks": [{"path": "", "property": "rotation",
                  "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 30}]}]})";
        std::ofstream(dir / "Animations/Sway.json")
            << R"({"loop": true, "length": 0.5, "tracks": [{"path": "", "property": "rotation",
                  "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 30}]}]})";
        resources = std::make_unique<eng::Resources>(dir.string());
        world = std::make_unique<eng::World>(resources.get());
        cat = world->CreateObject("Cat");
        cat->AddComponent<eng::Sprite>();
        owner = cat->AddComponent<eng::HitArea>();
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(dir);
    }
    // Frames stepped until the world is idle (at most limit).
    int FramesUntilIdle(int limit = 600) {
        int n = 0;
        while (world->IdleSeconds() == 0 && n < limit) {
            world->Step(kFrame);
            ++n;
        }
        return n;
    }
    eng::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) co_await eng::NextFrame{};
    }
    eng::Routine Wait(float seconds) { co_await eng::Seconds{seconds}; }

    fs::path dir;
    std::unique_ptr<eng::Resources> resources;
    std::unique_ptr<eng::World> world;
    eng::Object* cat = nullptr;
    eng::Component* owner = nullptr;
};

TEST_F(IdleTest, AStillWorldIsIdleForEver) {
    EXPECT_EQ(world->IdleSeconds(), kForever);
    world->Step(kFrame);
    EXPECT_EQ(world->IdleSeconds(), kForever);
}

// Each starts something that needs every frame for a while: the world says so exactly as long.
TEST_F(IdleTest, BusyWhileSomethingNeedsEveryFrameAndIdleAfter) {
    bool ready = false;
    struct Case {
        const char* what;
        std::function<void()> start;
        int busyFrames;
    } cases[] = {
        {"a routine waiting frames", [&] { owner->StartRoutine(Frames(3)); }, 3},
        {"a routine waiting a condition",
         [&] {
             ready = false;
             owner->StartRoutine([](bool* r) -> eng::Routine { co_await eng::WaitUntil{[r] { return *r; }}; }(&ready));
             owner->Invoke([&] { ready = true; }, 0.1f);
         },
         7},
        {"a tween",
         [&] {
             eng::Tween::LocalMove(cat, {100, 0, 0}, 0.5f);
         },
         30},
        {"an animation", [&] { cat->AddComponent<eng::Animator>()->Play("Nod"); }, 30},
        {"a tap queued", [&] { world->QueuePointerDown(0, 0); }, 1},
        {"a scene to load", [&] { world->LoadScene("Nowhere"); }, 1},
        {"an Update with work", [&] { cat->AddComponent<Countdown>(5); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(world->IdleSeconds(), kForever);
        c.start();
        EXPECT_EQ(world->IdleSeconds(), 0);
        EXPECT_EQ(FramesUntilIdle(), c.busyFrames);
        EXPECT_EQ(world->IdleSeconds(), kForever);
    }
}

TEST_F(IdleTest, TimedWaitsSayWhenTheyEnd) {
    owner->StartRoutine(Wait(0.5f));
    EXPECT_NEAR(world->IdleSeconds(), 0.5, 1e-6);
    owner->Invoke([] {}, 0.3f);
    EXPECT_NEAR(world->IdleSeconds(), 0.3, 1e-6);
    owner->StartRoutine([]() -> eng::Routine { co_await eng::RealSeconds{0.45f}; }());
    world->timeScale = 0.5f;  // scaled waits take twice as long; real ones do not
    EXPECT_NEAR(world->IdleSeconds(), 0.45, 1e-6);
    world->timeScale = 0;
    EXPECT_NEAR(world->IdleSeconds(), 0.45, 1e-6);
    world->Step(kFrame);
    world->Step(kFrame);
    EXPECT_NEAR(world->IdleSeconds(), 0.45 - 2 * kFrame, 1e-6);
    world->PassIdleTime(1.0);  // stops at the first end; the next frame ends it
    EXPECT_EQ(world->IdleSeconds(), 0);
    world->Step(kFrame);
    EXPECT_EQ(world->IdleSeconds(), kForever);  // scaled time stands still: those never end
    world->timeScale = 1;
    EXPECT_NEAR(world->IdleSeconds(), 0.3, 1e-6);
}

TEST_F(IdleTest, WhatHoldsStillDoesNotKeepItAwake) {
    eng::Object* hidden = world->CreateObject("Hidden");
    hidden->SetActive(false);
    eng::Tween paused = eng::Tween::LocalMove(cat, {100, 0, 0}, 1);
    paused.Pause();
    eng::Tween::LocalMove(hidden, {100, 0, 0}, 1).BindTo(hidden).PauseWhileHidden();
    hidden->AddComponent<eng::Animator>()->Play("Sway");
    hidden->AddComponent<Polling>();
    EXPECT_EQ(world->IdleSeconds(), kForever);

    hidden->SetActive(true);  // now the tween, the clip and the Update run
    EXPECT_EQ(world->IdleSeconds(), 0);
    hidden->RemoveComponent<Polling>();
    eng::AnimationSystem::Of(world.get())->KillBoundTo(hidden);
    EXPECT_EQ(FramesUntilIdle(120), 120) << "a looping clip never rests";
    paused.Play();
    hidden->SetActive(false);
    EXPECT_EQ(FramesUntilIdle(), 60);
}

TEST_F(IdleTest, PassedTimeMovesTheClocksAndTheWaits) {
    world->timeScale = 0.5f;
    owner->StartRoutine(Wait(1));
    world->PassIdleTime(1.5);
    EXPECT_DOUBLE_EQ(world->UnscaledTime(), 1.5);
    EXPECT_DOUBLE_EQ(world->ScaledTime(), 0.75);
    EXPECT_NEAR(world->IdleSeconds(), 0.5, 1e-6);
    EXPECT_EQ(world->FrameCount(), 0) << "no frame ran";
}

// --- the window's pacing, on a simulated clock ---

TEST(FramePacerTest, WakingStepsOneFrameAfterTheTimeSleptAndAPauseCountsNoTime) {
    FramePacer pacer(10);
    EXPECT_DOUBLE_EQ(pacer.Due(0), 10) << "the first frame runs at once";
    EXPECT_FLOAT_EQ(pacer.Start(10).dt, kFrame);
    pacer.Finish(0);
    EXPECT_DOUBLE_EQ(pacer.Due(kForever), 10 + FramePacer::kFrame) << "work left: the usual pace";
    FramePacer::Step stall = pacer.Start(15);
    EXPECT_FLOAT_EQ(stall.dt, FramePacer::kMaxStep) << "a stall jumps no whole seconds";
    EXPECT_EQ(stall.idlePassed, 0);

    pacer.Finish(2);  // the next wait ends in 2 s
    ASSERT_TRUE(pacer.Asleep());
    EXPECT_DOUBLE_EQ(pacer.Due(2), 17 - FramePacer::kFrame) << "woken a frame before the wait ends";
    EXPECT_DOUBLE_EQ(pacer.Due(0), 15 + FramePacer::kFrame) << "input: at once, at the usual pace";
    FramePacer::Step woken = pacer.Start(16);
    EXPECT_FLOAT_EQ(woken.dt, kFrame);
    EXPECT_NEAR(woken.idlePassed, 1 - FramePacer::kFrame, 1e-9);

    pacer.Finish(kForever);
    EXPECT_EQ(pacer.Due(kForever), kForever) << "only an event wakes it";
    pacer.Restart(100);  // back from a pause
    FramePacer::Step back = pacer.Start(pacer.Due(0));
    EXPECT_FLOAT_EQ(back.dt, kFrame);
    EXPECT_EQ(back.idlePassed, 0);
}

struct Moment {
    long long frame;
    double time;
};

// A tap on the cat starts what a tap in the game starts: a lock of three frames, locks of 0.3 s and
// 1 s, a tween, a delayed call. Every end is noted with its frame and time. A guarded button
// refuses a second tap within 0.3 s. A routine checks a sound every 0.5 s for ever.
class Stage : public eng::Component {
public:
    std::map<std::string, Moment> ends;
    std::vector<double> acceptedTaps;
    double now = 0;  // the simulated clock, for the notes

    void Awake() override {
        auto* button = GetObject()->AddComponent<eng::Button>();
        button->guarded = true;
        button->AddListener([this] { OnTap(); });
        StartRoutine(SoundCheck());
    }
    void OnTap() {
        const std::string n = std::to_string(acceptedTaps.size());
        acceptedTaps.push_back(now);
        StartRoutine(Lock(n + " three frames", 3, 0));
        StartRoutine(Lock(n + " 0.3 s", 0, 0.3f));
        StartRoutine(Lock(n + " 1 s", 0, 1.0f));
        eng::Tween::LocalMove(GetObject(), {50, 0, 0}, 0.25f).OnComplete([this, n] { Note(n + " tween"); });
        Invoke([this, n] { Note(n + " delayed call"); }, 2.0f);
    }
    void Note(const std::string& what) { ends[what] = {GetWorld().FrameCount(), now}; }

private:
    eng::Routine Lock(std::string what, int frames, float seconds) {
        for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
        if (seconds > 0) co_await eng::Seconds{seconds};
        Note(what);
    }
    eng::Routine SoundCheck() {
        for (;;) co_await eng::Seconds{0.5f};
    }
};

struct LoopRun {
    std::map<std::string, Moment> ends;
    std::map<std::string, long long> tapFrames;  // the frame each accepted tap ran in
    std::vector<double> acceptedTaps;
    int frames = 0;
};

// Runs the window's loop on a simulated clock for `seconds`, with taps at the given times; frames
// take no time. `sleeps`: as the window runs; otherwise a frame every 1/60 s, as it did before.
LoopRun Simulate(eng::World& world, Stage* stage, bool sleeps, std::vector<double> taps, double seconds) {
    LoopRun run;
    FramePacer pacer(0);
    double t = 0;
    size_t nextTap = 0;
    while (t < seconds) {
        while (nextTap < taps.size() && taps[nextTap] <= t) {
            world.QueuePointerDown(0, 0);
            world.QueuePointerUp(0, 0);
            ++nextTap;
        }
        const double due = pacer.Due(world.IdleSeconds());
        if (t < due) {
            const double tap = nextTap < taps.size() ? taps[nextTap] : kForever;
            t = std::min(due, tap);  // asleep (or pacing) until the frame is due or a tap comes
            continue;
        }
        const FramePacer::Step step = pacer.Start(t);
        world.PassIdleTime(step.idlePassed);
        stage->now = t;
        const size_t before = stage->acceptedTaps.size();
        world.Step(step.dt);
        if (stage->acceptedTaps.size() > before) run.tapFrames[std::to_string(before)] = world.FrameCount();
        ++run.frames;
        pacer.Finish(sleeps ? world.IdleSeconds() : 0);
    }
    run.ends = stage->ends;
    run.acceptedTaps = stage->acceptedTaps;
    return run;
}

TEST_F(IdleTest, SleepingBetweenFramesKeepsFramesAndTimesOfEveryLockAndWait) {
    const std::vector<double> taps = {0.5, 0.6, 4.05, 4.25, 7.3};  // the 2nd and 4th come within 0.3 s
    LoopRun runs[2];
    for (int sleeps = 0; sleeps < 2; ++sleeps) {
        world = std::make_unique<eng::World>(resources.get());
        eng::Object* o = world->CreateObject("Cat");
        o->AddComponent<eng::HitArea>()->width = 100;
        auto* stage = o->AddComponent<Stage>();
        runs[sleeps] = Simulate(*world, stage, sleeps == 1, taps, 10);
    }
    const LoopRun& every = runs[0];
    const LoopRun& sleeping = runs[1];
    ASSERT_EQ(every.acceptedTaps.size(), 3u);
    ASSERT_EQ(sleeping.acceptedTaps.size(), 3u) << "the repeat guard counts the time slept";
    ASSERT_EQ(every.ends.size(), 15u);
    ASSERT_EQ(sleeping.ends.size(), every.ends.size());
    for (const auto& [what, end] : every.ends) {
        SCOPED_TRACE(what);
        const std::string tap = what.substr(0, what.find(' '));
        const Moment& s = sleeping.ends.at(what);
        // Counted in frames from the tap's frame: the same count.
        if (what.find("three frames") != std::string::npos || what.find("tween") != std::string::npos) {
            EXPECT_EQ(s.frame - sleeping.tapFrames.at(tap), end.frame - every.tapFrames.at(tap));
        }
        // Timed from the tap: the same moment, within the frame a tap waits for.
        EXPECT_NEAR(s.time - sleeping.acceptedTaps[std::stoi(tap)], end.time - every.acceptedTaps[std::stoi(tap)],
                    kFrame + 1e-6);
    }
    // Ten seconds of 60 frames against the frames that had work.
    EXPECT_GE(every.frames, 600);
    EXPECT_LT(sleeping.frames, every.frames / 3);
}

}  // namespace
