// Tweens and sequences: eases, exact frames of starts, ends and callbacks, loops, lifetime with the
// objects they animate, pause and play, and time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using eng::Ease;
using eng::Sequence;
using eng::Tween;
using eng::Vec3;

namespace {

// Runs eases, tweens and sequences, the latter two in a real World stepped in frames of 1/60 s,
// and checks on which frame things happen and what values the objects hold then. A test makes
// objects, starts tweens on them and calls Step; callbacks built by Mark and Count write into
// marks, order and counts, which the test compares afterwards. Frame numbers are taken relative to
// a base read before the tweens are made, so that 0.5 s means frame 30.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tween-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and the
        // finished path is read back from that same string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        resources = std::make_unique<eng::Resources>(dir.string());
        world = std::make_unique<eng::World>(resources.get());
    }
    void TearDown() override {
        // The world goes first because it was given a raw pointer to resources. This also drops
        // its tweens while the maps their callbacks write to still exist.
        world.reset();
        fs::remove_all(dir);
    }
    // Steps one frame of 1/60 s; returns the number of that frame.
    long long Step(int frames = 1) {
        // The step is fixed, so times turn into frames by multiplying by 60: 0.25 s is 15 frames.
        // The tests depend on this for their exact frame numbers.
        for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f);
        return world->FrameCount();
    }
    eng::Object* Make(const std::string& name, eng::Object* parent = nullptr) {
        return world->CreateObject(name, parent);
    }
    // Records which frame each named moment happened on (a second time is a failure).
    std::function<void()> Mark(const std::string& name) {
        // The name is copied because the callback runs long after the argument is gone. The frame
        // is the one the world is in while the callback runs.
        return [this, name] {
            EXPECT_EQ(marks.count(name), 0u) << name << " ran twice";
            marks[name] = world->FrameCount();
            order.push_back(name);
        };
    }
    std::function<void()> Count(const std::string& name) {
        // The entry is made by the first run, so a callback that never ran leaves no key. Tests
        // rely on that when they check that counts is empty or has no such name.
        return [this, name] { ++counts[name]; };
    }

    fs::path dir;
    std::unique_ptr<eng::Resources> resources;
    std::unique_ptr<eng::World> world;
    std::map<std::string, long long> marks;
    std::map<std::string, int> counts;
    // Names in the order they ran, which tells apart moments that share a frame and so look equal
    // in marks.
    std::vector<std::string> order;
};

TEST(Ease, EveryEquationRunsFromZeroToOne) {
    // The loop casts plain numbers to Ease, so it needs the enum to run from 0 to kEaseCount - 1
    // without gaps.
    for (int i = 0; i < eng::kEaseCount; ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_NEAR(eng::EaseValue(e, 0), 0.0f, 1e-6f) << eng::EaseName(e);
        EXPECT_NEAR(eng::EaseValue(e, 1), 1.0f, 1e-6f) << eng::EaseName(e);
        EXPECT_NEAR(eng::EaseValue(e, 1.5f), 1.0f, 1e-6f) << eng::EaseName(e) << " clamps t";
        Ease back;
        // An ASSERT, because back has no value to compare if the name is not found.
        ASSERT_TRUE(eng::EaseFromName(eng::EaseName(e), &back));
        EXPECT_EQ(back, e);
    }
    Ease unused;
    // A name that merely begins with a known one, OutQuad, must be refused.
    EXPECT_FALSE(eng::EaseFromName("OutQuadratic", &unused));
    EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
}

TEST(Ease, KnownValuesOfThePennerCurves) {
    struct Case {
        Ease ease;
        float t, value;
    };
    // The values follow from the formulas. OutQuad is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 =
    // 0.4375. InOutQuart is 8t^4 in its first half, so 0.25 gives 0.03125. InBounce mirrors
    // OutBounce, so at 0.5 it is 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutSine, 0.75f, 0.8535534f},
        {Ease::OutBounce, 0.2f, 0.3025f},     {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::InBounce, 0.5f, 0.234375f},    {Ease::InCubic, 0.5f, 0.125f},      {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eng::EaseValue(c.ease, c.t), c.value, 1e-5f) << eng::EaseName(c.ease) << " at " << c.t;
}

TEST_F(TweenTest, StartAndEndLandOnTheFramesTheirTimesAreReached) {
    struct Case {
        float delay, duration;
        long long startFrame, endFrame;  // counted from the frame the tween was made on
    };
    // Frames are seconds times 60: a delay of 0.25 s starts on frame 15, and a duration of one
    // frame then ends on 16. With no delay the start is on frame 1, the first step after the tween
    // is made, and with no duration either the end falls on that same frame.
    const Case cases[] = {
        {0, 0.5f, 1, 30}, {1.0f, 0.5f, 60, 90}, {0.25f, 1.0f / 60, 15, 16}, {0, 0, 1, 1}, {0.5f, 0, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " duration " + std::to_string(c.duration));
        eng::Object* o = Make("Mover");
        o->position = {0, 0, -3};
        int completes = 0;
        long long started = -1, completed = -1;
        // The rows share one world whose frame count keeps growing, so each row counts from its
        // own base.
        long long base = world->FrameCount();
        Tween t = Tween::LocalMove(o, {100, -40, 7}, c.duration)
                      .SetDelay(c.delay)
                      .OnStart([&] { started = world->FrameCount() - base; })
                      .OnComplete([&] {
                          ++completes;
                          completed = world->FrameCount() - base;
                      });
        EXPECT_NEAR(t.Duration(), c.duration, 1e-6f);
        // Stops one frame short of the end to show that the tween has not finished early. A row
        // that ends on frame 1 steps nothing here and has no such moment to check, hence the
        // condition below.
        Step(static_cast<int>(c.endFrame) - 1);
        if (c.endFrame > 1) {
            EXPECT_EQ(completes, 0);
            EXPECT_LT(o->position.x, 100.0f);
            EXPECT_TRUE(t.IsActive());
        }
        Step();
        EXPECT_EQ(started, c.startFrame);
        EXPECT_EQ(completed, c.endFrame);
        EXPECT_FLOAT_EQ(o->position.x, 100);
        EXPECT_FLOAT_EQ(o->position.y, -40);
        EXPECT_FLOAT_EQ(o->position.z, 7);
        // Steps well past the end, to show that completion runs once and that the handle then
        // reports inactive.
        Step(20);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
        world->Destroy(o);
    }
}

TEST_F(TweenTest, ATweenPausedWithItsHiddenOwnerGoesOnWhereItWasAndOthersRunOn) {
    eng::Object* parent = Make("Parent");
    eng::Object* held = Make("Held", parent);
    eng::Object* free = Make("Free", parent);
    // Both tweens move one unit a frame. Held runs 30 frames, misses the 20 hidden ones and
    // reaches 45 after 15 more, while Free is already at 50 when the parent is shown again. The
    // parent is hidden rather than Held itself, so being hidden through a parent has to count.
    Tween::LocalMove(held, {60, 0, 0}, 1.0f).SetEase(Ease::Linear).PauseWhileHidden();
    Tween::LocalMove(free, {60, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(held->position.x, 30, 1e-3);
    parent->SetActive(false);  // hidden with its parent
    Step(20);
    EXPECT_NEAR(held->position.x, 30, 1e-3) << "held still while hidden";
    EXPECT_NEAR(free->position.x, 50, 1e-3) << "the default runs on, hidden or not";
    parent->SetActive(true);
    Step(15);
    EXPECT_NEAR(held->position.x, 45, 1e-3);
    Step(15);
    EXPECT_NEAR(held->position.x, 60, 1e-3);
}

TEST_F(TweenTest, ValuesFollowTheEaseBetweenStartAndEnd) {
    eng::Object* o = Make("Box");
    auto* s = o->AddComponent<eng::Sprite>();
    s->color.a = 1;
    o->position = {10, 0, 0};
    o->scale = {1, 1, 1};
    float volume = 1;
    Tween::LocalMove(o, {50, 20, 0}, 0.5f);  // default ease: OutQuad
    Tween::Scale(o, {3, 5, 1}, 0.5f).SetEase(Ease::Linear);
    Tween::Fade(o, 0, 0.5f).SetEase(Ease::InOutSine);
    // Float has no field of its own to write: it reads its start value through the first function
    // and writes each new value through the second. Halfway, InCubic gives 0.125, so volume has
    // gone from 1 to 0.875.
    Tween::Float(
        o, [&] { return volume; }, [&](float v) { volume = v; }, 0, 0.5f)
        .SetEase(Ease::InCubic);
    Step(15);  // 0.25 s: halfway
    // Halfway in time is not halfway in distance: OutQuad at 0.5 is 0.75, so x is 10 + 40 * 0.75 =
    // 40.
    EXPECT_NEAR(o->position.x, 10 + 40 * 0.75f, 1e-3f);
    EXPECT_NEAR(o->position.y, 20 * 0.75f, 1e-3f);
    EXPECT_NEAR(o->scale.x, 2, 1e-4f);
    EXPECT_NEAR(o->scale.y, 3, 1e-4f);
    EXPECT_NEAR(s->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(volume, 1 - 0.125f, 1e-4f);
    Step(15);
    EXPECT_FLOAT_EQ(o->position.x, 50);
    EXPECT_FLOAT_EQ(s->color.a, 0);
    EXPECT_FLOAT_EQ(volume, 0);
    // Finished tweens leave the system by themselves; nothing here kills them.
    EXPECT_EQ(eng::AnimationSystem::Of(world.get())->ActiveCount(), 0u);
}

TEST_F(TweenTest, FadeFallsBackToTheRectangleAndDoesNothingWithoutOne) {
    eng::Object* rect = Make("Dimmer");
    auto* r = rect->AddComponent<eng::ColorRect>();
    r->color.a = 0;
    eng::Object* bare = Make("Empty");
    Tween::Fade(rect, 0.8f, 0.25f);
    bool done = false;
    // This object has neither a Sprite nor a ColorRect, so the tween changes nothing, yet it must
    // still complete, or whatever waits for its end would hang.
    Tween::Fade(bare, 0, 0.25f).OnComplete([&] { done = true; });
    Step(15);
    EXPECT_FLOAT_EQ(r->color.a, 0.8f);
    EXPECT_TRUE(done);  // nothing to fade is logged, the timeline still runs
}

TEST_F(TweenTest, RotationGoesTheShortWayOrThroughFullTurns) {
    struct Case {
        float from, to;
        eng::RotateMode mode;
        float half, end;
    };
    // Shortest turns by the smaller angle, then stores the target as written: 350 to 10 goes up by
    // 20, passes 360 halfway and ends on 10, not 370. From 0 to 360 it has nothing to turn, so it
    // stays at 0 until the end value is set. FullTurns keeps the whole difference: 90 to -630 is
    // -720, so halfway is -270.
    const Case cases[] = {
        {350, 10, eng::RotateMode::Shortest, 360, 10},      {10, 350, eng::RotateMode::Shortest, 0, 350},
        {0, 180, eng::RotateMode::Shortest, 90, 180},       {0, -90, eng::RotateMode::Shortest, -45, -90},
        {0, 360, eng::RotateMode::Shortest, 0, 360},        {0, 360, eng::RotateMode::FullTurns, 180, 360},
        {90, -630, eng::RotateMode::FullTurns, -270, -630},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        eng::Object* o = Make("Wheel");
        o->rotation = c.from;
        Tween::LocalRotate(o, c.to, 1, c.mode).SetEase(Ease::Linear);
        Step(30);
        EXPECT_NEAR(o->rotation, c.half, 1e-3f);
        Step(30);
        EXPECT_FLOAT_EQ(o->rotation, c.end);
        world->Destroy(o);
    }
}

TEST_F(TweenTest, EndlessFullTurnKeepsSpinningFromItsStart) {
    eng::Object* halo = Make("Halo");
    bool completed = false;
    // One turn takes 8 s, or 480 frames, which is 0.75 degrees a frame. The tests below count in
    // those units.
    Tween spin =
        Tween::LocalRotate(halo, 360, 8, eng::RotateMode::FullTurns).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] {
            completed = true;
        });
    Step(240);
    EXPECT_NEAR(halo->rotation, 180, 1e-3f);
    Step(240);
    EXPECT_FLOAT_EQ(halo->rotation, 360);  // the end of a loop shows on the frame it is reached
    Step();
    EXPECT_NEAR(halo->rotation, 0.75f, 1e-3f);
    // With the single step before it this makes 2400 frames, exactly five turns, so it lands on a
    // loop's end again and shows 360 rather than 0.
    Step(60 * 40 - 1);  // five more turns
    EXPECT_FLOAT_EQ(halo->rotation, 360);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(spin.IsPlaying());
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbacks) {
    eng::Object* view = Make("View");
    eng::Object* cat = Make("Cat", view);
    eng::Object* shadow = Make("Shadow", view);
    eng::Object* copter = Make("Copter", view);
    auto* shadowSprite = shadow->AddComponent<eng::Sprite>();
    long long base = world->FrameCount();

    // Append places an item at the current end of the timeline, which inserted callbacks also push
    // out. The callback at 1 s makes the end 1 s, so the rise with its own delay of 1 s starts at
    // 2 s, frame 120. Join starts with the last appended item, after that item's delay, so the
    // fade starts on frame 120 too.
    Sequence seq = Sequence::Create(view);
    seq.OnStart(Mark("start"));
    seq.InsertCallback(1.0f, Mark("callback at 1"));
    seq.Append(Tween::LocalMove(cat, {0, 50, -18}, 0.5f)
                   .SetDelay(1)
                   .OnStart(Mark("rise starts"))
                   .OnComplete(Mark("rise ends")));
    seq.Join(Tween::Fade(shadow, 0, 0.5f).OnStart(Mark("fade starts")).OnComplete(Mark("fade ends")));
    seq.InsertCallback(3.0f, Mark("callback at 3"));
    seq.Append(Tween::LocalMove(cat, {100, 255, -18}, 1)
                   .SetDelay(0.5f)
                   .OnStart(Mark("fly starts"))
                   .OnComplete(Mark("fly ends")));
    seq.AppendInterval(0.5f);
    seq.AppendCallback(Mark("appended callback"));
    // The last appended item is the callback at 5 s, so this scale runs from 5 s to 5.25 s and
    // sets the length of the whole sequence.
    seq.Join(Tween::Scale(copter, {2, 2, 1}, 0.25f).OnComplete(Mark("joined after the callback ends")));
    // Insert uses an absolute time and leaves the end alone here, since 0.5 s + 0.25 s lies well
    // inside the timeline. It is added last but runs first of the tweens.
    seq.Insert(
        0.5f,
        Tween::Scale(copter, {3, 3, 1}, 0.25f).OnStart(Mark("inserted starts")).OnComplete(Mark("inserted ends")));
    seq.OnComplete(Mark("complete"));
    EXPECT_NEAR(seq.Duration(), 5.25f, 1e-6f);

    Step(135);  // 2.25 s: halfway through the rise
    EXPECT_NEAR(cat->position.y, 50 * 0.75f, 1e-3f);
    EXPECT_NEAR(shadowSprite->color.a, 0.25f, 1e-4f);
    Step(400);
    EXPECT_EQ(cat->position.x, 100);
    EXPECT_EQ(copter->scale.x, 2);  // the joined scale started after the inserted one

    const std::map<std::string, long long> expected = {
        {"start", 1},
        {"inserted starts", 30},
        {"inserted ends", 45},
        {"callback at 1", 60},
        {"rise starts", 120},
        {"fade starts", 120},
        {"rise ends", 150},
        {"fade ends", 150},
        {"callback at 3", 180},
        {"fly starts", 210},
        {"fly ends", 270},
        {"appended callback", 300},
        {"joined after the callback ends", 315},
        {"complete", 315},
    };
    std::map<std::string, long long> seen;
    for (auto& [name, frame] : marks) seen[name] = frame - base;
    // Comparing whole maps also catches a moment that never came or one that was not expected.
    EXPECT_EQ(seen, expected);
    // On one frame, timeline order: the start values of a tween are read after earlier items ran.
    EXPECT_EQ(order.front(), "start");
    // The joined scale ends on frame 315 as well, so only the order shows that completion comes
    // after it.
    EXPECT_EQ(order.back(), "complete");
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceDelayComesBeforeItsStartCallback) {
    eng::Object* raccoon = Make("Raccoon");
    raccoon->AddComponent<eng::Sprite>();
    long long base = world->FrameCount();
    // The sequence's own delay shifts the whole timeline by 60 frames and holds back its start
    // callback as well. This differs from a delay on a nested tween, which the sequence's start
    // does not wait for.
    Sequence seq = Sequence::Create(raccoon).SetDelay(1).OnStart(Mark("start")).OnComplete(Mark("complete"));
    seq.Append(Tween::LocalRotate(raccoon, 180, 0.2f));
    seq.Append(Tween::LocalMove(raccoon, {120, -190, -4}, 1));
    // Joined to the move, which begins at 1.2 s, then held by its own 0.7 s: it starts at 1.9 s,
    // frame 114. It ends at 2.1 s, before the move does at 2.2 s, so the move decides the
    // completion frame, 132.
    seq.Join(Tween::Fade(raccoon, 0, 0.2f).SetDelay(0.7f).OnStart(Mark("fade starts")));
    Step(59);
    EXPECT_TRUE(marks.empty());
    Step(200);
    EXPECT_EQ(marks["start"] - base, 60);
    EXPECT_EQ(marks["fade starts"] - base, 114);  // 1 + 0.2 + 0.7 s
    EXPECT_EQ(marks["complete"] - base, 132);     // 1 + 0.2 + 1 s
}

TEST_F(TweenTest, LoopsRestartFromTheFirstLoopsStartValues) {
    eng::Object* o = Make("Walker");
    long long base = world->FrameCount();
    Sequence walk = Sequence::Create(o).OnStart(Count("start")).OnComplete(Mark("complete"));
    walk.Append(Tween::LocalMove(o, {100, 0, 0}, 1).SetEase(Ease::Linear));
    walk.Append(Tween::LocalMove(o, {50, 0, 0}, 1).SetEase(Ease::Linear));
    walk.InsertCallback(0.5f, Count("lap"));
    walk.SetLoops(3);
    Step(120);
    EXPECT_FLOAT_EQ(o->position.x, 50);
    Step();
    // The first move keeps the start value read in the first loop. If it were read again, x would
    // go on from 50 and be about 50.8 here instead of 1.67.
    EXPECT_NEAR(o->position.x, 100.0f / 60, 1e-3f);  // back at 0, not 50, then on by one frame
    Step(239);
    EXPECT_FLOAT_EQ(o->position.x, 50);
    EXPECT_EQ(marks["complete"] - base, 360);
    EXPECT_EQ(counts["start"], 1);
    // The callback inside the timeline runs once in each of the three loops, while the start and
    // completion of the sequence run once for all of them.
    EXPECT_EQ(counts["lap"], 3);

    eng::Object* p = Make("Bouncer");
    int completes = 0;
    Tween::LocalMove(p, {10, 0, 0}, 0.5f).SetLoops(2).OnComplete([&] { ++completes; });
    Step(30);
    EXPECT_FLOAT_EQ(p->position.x, 10);
    Step(1);
    // On the first frame of the second loop OutQuad gives 10 * (1 - (29/30)^2), about 0.66, so a
    // value under 1 shows that the tween went back to its start.
    EXPECT_LT(p->position.x, 1.0f);
    Step(29);
    EXPECT_FLOAT_EQ(p->position.x, 10);
    Step(10);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, EndlessSequenceBobsForEver) {
    eng::Object* god = Make("God");
    god->position = {0, 0, -30};
    Sequence bob = Sequence::Create(god).SetLoops(-1);
    bob.AppendInterval(0.2f);
    bob.Append(Tween::LocalMove(god, {0, 20, -30}, 2));
    bob.AppendInterval(0.2f);
    bob.Append(Tween::LocalMove(god, {0, 0, -30}, 2));
    EXPECT_NEAR(bob.Duration(), 4.4f, 1e-6f);
    float highest = 0;
    // One loop is 4.4 s, or 264 frames: 12 waiting, 120 up, 12 waiting, 120 down. Since f counts
    // from 0, f % 264 == 131 is the state after 132 frames, the moment the rise ends.
    for (int f = 0; f < 264 * 5; ++f) {
        Step();
        highest = std::max(highest, god->position.y);
        if (f % 264 == 131) {
            EXPECT_FLOAT_EQ(god->position.y, 20) << "frame " << f;  // 2.2 s into a loop
        }
    }
    EXPECT_FLOAT_EQ(highest, 20);
    EXPECT_FLOAT_EQ(god->position.y, 0);
    EXPECT_TRUE(bob.IsPlaying());
}

TEST_F(TweenTest, DestroyingTheTargetKillsTweensAndTheirPendingCallbacks) {
    eng::Object* view = Make("Room");
    eng::Object* kettle = Make("Kettle", view);
    eng::Object* door = Make("Door");
    float volume = 1;
    // This sequence is made without an owner, so it is the kettle, the target of its nested tween,
    // that ties its life to an object.
    Sequence seq = Sequence::Create().OnComplete(Count("sequence complete"));
    seq.Append(Tween::LocalMove(kettle, {0, 100, 0}, 1));
    seq.InsertCallback(0.5f, Count("callback"));
    // With callbacks only there is no target to follow, so the owner given here is what ends it.
    Sequence onlyCallbacks = Sequence::Create(view);
    onlyCallbacks.InsertCallback(0.5f, Count("bound callback"));
    Tween own = Tween::Scale(kettle, {2, 2, 1}, 1).OnComplete(Count("tween complete"));
    Tween fade = Tween::Float(
        kettle, [&] { return volume; }, [&](float v) { volume = v; }, 0, 1);
    Tween elsewhere = Tween::LocalMove(door, {5, 0, 0}, 0.25f).OnComplete(Count("other object"));
    // Moves the door but is bound to the kettle, so it must die with the kettle although the door
    // lives on. The door therefore stops at 5, set by the other tween, and never heads for 9.
    Tween extra = Tween::LocalMove(door, {9, 0, 0}, 1).SetDelay(0.5f).BindTo(kettle).OnComplete(Count("bound to"));
    eng::AnimationSystem* tweens = eng::AnimationSystem::Of(world.get());
    // Two sequences and four free tweens; the move nested in the first sequence is not counted
    // separately.
    EXPECT_EQ(tweens->ActiveCount(), 6u);

    Step(10);
    // Sharing ownership keeps the memory valid, so the position can still be read after the
    // destroy to prove that no tween moved it.
    auto keep = kettle->shared_from_this();  // to look at it after the world lets it go
    Vec3 pos = kettle->position;
    float vol = volume;
    world->Destroy(view);  // the view and, with it, the kettle
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(extra.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_EQ(tweens->ActiveCount(), 1u);
    Step(120);
    EXPECT_EQ(counts, (std::map<std::string, int>{{"other object", 1}}));
    EXPECT_EQ(keep->position.y, pos.y);
    EXPECT_EQ(volume, vol);
    EXPECT_EQ(door->position.x, 5);

    // Handles of killed tweens do nothing.
    seq.Play();
    seq.Pause();
    seq.Kill(true);
    seq.Append(Tween::Delay({}, 1));
    own.SetEase(Ease::Linear).SetLoops(3).OnComplete(Count("late"));
    EXPECT_FALSE(own.IsPlaying());
    EXPECT_EQ(own.Duration(), 0.0f);
    // A handle that never had a tween must accept the same calls as one whose tween was killed.
    Tween never;
    never.Play();
    never.Kill(true);
    EXPECT_FALSE(never.IsActive());
    Step(60);
    EXPECT_EQ(counts.count("late"), 0u);
}

TEST_F(TweenTest, ACallbackThatDestroysTheTargetStopsTheRestOfItsFrame) {
    eng::Object* view = Make("Detail");
    eng::Object* key = Make("Key", view);
    Sequence seq = Sequence::Create(view).OnComplete(Count("complete"));
    // Three items share the time 0.5 s and run in the order they were added. This one destroys the
    // sequence's owner, so the callback and the zero-length tween after it must not run even
    // though their time has come, nor must the completion.
    seq.InsertCallback(0.5f, [&] { world->Destroy(view); });
    seq.InsertCallback(0.5f, Count("same frame"));
    seq.Insert(0.5f, Tween::LocalMove(key, {1, 1, 1}, 0).OnStart(Count("tween start")));
    Step(60);
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(world->FindObject("Detail"), nullptr);
}

TEST_F(TweenTest, ABuilderOnAGoneObjectGivesAnEmptyHandle) {
    eng::Object* o = Make("Gone");
    eng::ObjRef ref(o);
    world->Destroy(o);
    Step();
    // The builder still returns a handle, so the chained call works and a caller need not check
    // for a lost object first.
    Tween t = Tween::LocalMove(ref, {1, 2, 3}, 0.5f).OnComplete(Count("complete"));
    EXPECT_FALSE(t.IsActive());
    Sequence s = Sequence::Create(ref);
    EXPECT_FALSE(s.IsActive());
    s.Append(t).InsertCallback(0, Count("callback"));
    Step(60);
    EXPECT_TRUE(counts.empty());
}

TEST_F(TweenTest, PauseHoldsEverythingAndPlayGoesOn) {
    eng::Object* o = Make("Raccoon");
    long long base = world->FrameCount();
    Sequence walk = Sequence::Create(o).OnStart(Mark("start")).OnComplete(Mark("complete"));
    walk.Append(Tween::LocalMove(o, {100, 0, 0}, 0.5f).SetEase(Ease::Linear));
    walk.Pause();  // built paused: nothing starts until played
    Step(20);
    EXPECT_TRUE(marks.empty());
    EXPECT_TRUE(walk.IsActive());
    EXPECT_FALSE(walk.IsPlaying());
    walk.Play();
    Step(15);
    // The 20 paused frames do not count as playing time, so the start comes on the first frame
    // after Play, frame 21.
    EXPECT_EQ(marks["start"] - base, 21);
    EXPECT_NEAR(o->position.x, 50, 1e-3f);
    walk.Pause();
    Step(100);
    EXPECT_NEAR(o->position.x, 50, 1e-3f);
    walk.Play();
    Step(15);
    EXPECT_FLOAT_EQ(o->position.x, 100);
    // 20 + 15 + 100 + 15 = 150: the 30 frames of the walk plus the 120 spent paused.
    EXPECT_EQ(marks["complete"] - base, 150);
    walk.Play();  // a completed sequence was discarded: playing it again does nothing
    Step(30);
    EXPECT_EQ(marks.size(), 2u);
}

TEST_F(TweenTest, TimeScaleHoldsScaledTweensButNotUnscaledOnes) {
    eng::Object* o = Make("Clock");
    long long base = world->FrameCount();
    Tween scaled = Tween::LocalMove(o, {10, 0, 0}, 0.5f).OnStart(Mark("scaled start")).OnComplete(Mark("scaled end"));
    Tween real = Tween::Scale(o, {4, 4, 1}, 0.5f).SetUnscaled().OnComplete(Mark("unscaled end"));
    // Set after both tweens are made, so the scale must be read as frames run, not when a tween is
    // built. At 0 the scaled tween does not even start, though it has no delay.
    world->timeScale = 0;
    Step(30);
    EXPECT_EQ(marks.count("scaled start"), 0u);
    EXPECT_EQ(o->position.x, 0);
    EXPECT_FLOAT_EQ(o->scale.x, 4);
    EXPECT_EQ(marks["unscaled end"] - base, 30);
    world->timeScale = 0.5f;
    Step(60);
    EXPECT_EQ(marks["scaled start"] - base, 31);
    // At half speed 0.5 s takes 60 frames, so the tween starts on frame 31 and ends on 90.
    EXPECT_EQ(marks["scaled end"] - base, 90);
    EXPECT_FLOAT_EQ(o->position.x, 10);
}

TEST_F(TweenTest, KillCanCompleteFirst) {
    eng::Object* o = Make("Magnet");
    eng::Object* rope = Make("Rope");
    Sequence seq = Sequence::Create(o).OnStart(Count("start")).OnComplete(Count("complete"));
    seq.Append(Tween::LocalMove(o, {0, 294, -6}, 1).OnComplete(Count("nested complete")));
    seq.Append(Tween::Scale(rope, {120, 120, 1}, 1));
    seq.InsertCallback(1.5f, Count("callback"));
    Step(30);
    // Killed at 0.5 s with completion asked for: the targets jump to their end values, including
    // the rope, whose tween had not begun. Of the callbacks only the sequence's own completion
    // runs; the nested tween's completion and the callback at 1.5 s are skipped.
    seq.Kill(true);
    EXPECT_EQ(o->position.y, 294);
    EXPECT_EQ(rope->scale.x, 120);
    EXPECT_EQ(counts, (std::map<std::string, int>{{"start", 1}, {"complete", 1}}));
    EXPECT_FALSE(seq.IsActive());

    Tween t = Tween::LocalMove(o, {7, 0, 0}, 1).OnComplete(Count("killed"));
    Step(30);
    float x = o->position.x;
    // Without the argument the object stays where the tween left it and the completion is not
    // called.
    t.Kill();
    Step(60);
    EXPECT_EQ(o->position.x, x);
    EXPECT_EQ(counts.count("killed"), 0u);
}

TEST_F(TweenTest, TweensMadeInCallbacksStartOnTheNextFrame) {
    eng::Object* o = Make("Door");
    long long base = world->FrameCount();
    // The callback runs on frame 30 while tweens are being stepped. The sequence made in it begins
    // on the next frame, 31, and its time counts from frame 30, so its delay and move of 0.5 s
    // each end on frame 90.
    Tween::Delay(o, 0.5f, [&] {
        Mark("delay done")();
        Sequence next = Sequence::Create(o).OnStart(Mark("next start")).OnComplete(Mark("next complete"));
        next.Append(Tween::LocalMove(o, {275, 0, 0}, 0.5f).SetDelay(0.5f));
    });
    // A callback that kills its own sequence: nothing after it runs.
    Sequence self = Sequence::Create(o);
    // The handle is captured by reference and so must outlive the sequence's run, which it does in
    // this test. The next callback has the same time and must be dropped, as must the completion.
    self.InsertCallback(0.25f, [&] { self.Kill(); });
    self.InsertCallback(0.25f, Count("after kill"));
    self.OnComplete(Count("after kill"));
    Step(90);
    EXPECT_EQ(o->position.x, 275);
    EXPECT_EQ(marks["delay done"] - base, 30);
    EXPECT_EQ(marks["next start"] - base, 31);
    EXPECT_EQ(marks["next complete"] - base, 90);
    EXPECT_EQ(counts.count("after kill"), 0u);
}

TEST_F(TweenTest, OnlyFreshTweensGoIntoASequenceAndOnlyBeforeItStarts) {
    eng::Object* o = Make("Leaf");
    Tween running = Tween::LocalMove(o, {0, 150, 0}, 1);
    Step();
    Sequence seq = Sequence::Create(o);
    // One step has already started this tween, so the sequence stays empty with a length of 0.
    seq.Append(running);  // already running: refused
    EXPECT_EQ(seq.Duration(), 0.0f);
    Tween looping = Tween::LocalMove(o, {0, 0, 0}, 0.5f).SetLoops(-1);
    seq.Append(looping);  // an endless loop plays once inside a sequence
    EXPECT_NEAR(seq.Duration(), 0.5f, 1e-6f);
    // A sequence cannot hold itself: the call is ignored and the length stays 0.5.
    seq.Append(seq);
    EXPECT_NEAR(seq.Duration(), 0.5f, 1e-6f);
    Sequence other = Sequence::Create(o);
    other.Append(looping);  // already in a sequence
    EXPECT_EQ(other.Duration(), 0.0f);
    Step();
    seq.AppendInterval(2);  // started: no more items
    EXPECT_NEAR(seq.Duration(), 0.5f, 1e-6f);
    // The nested tween keeps its handle, but killing it this way has no effect, so the sequence's
    // timeline keeps its item.
    looping.Kill();  // a nested tween is controlled through its sequence
    EXPECT_TRUE(looping.IsActive());
}

}  // namespace
