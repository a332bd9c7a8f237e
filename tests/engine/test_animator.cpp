// Keyframe clips: parsing, the Animator's triggers, track values on exact frames, hooks resolved
// through the nearest handler source, loops, and missing clips and hooks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using eng::Animator;

namespace {

// A controller that offers some hooks by name and notes when each runs.
class Hooks : public eng::Component, public eng::HandlerSource {
public:
    explicit Hooks(std::vector<std::string> offered) : offered_(std::move(offered)) {}
    // An empty function means the hook is not offered here. The returned one keeps a pointer to
    // this component and its own copy of the name, so the component must still exist when it runs.
    std::function<void()> FindHandler(const std::string& name, int) override {
        if (std::find(offered_.begin(), offered_.end(), name) == offered_.end()) return nullptr;
        return [this, name] {
            // The call is noted before the callback runs, so a callback that stops or destroys
            // things still leaves its own hook on record. The frame number is the world's running
            // count; CallsOf makes it relative.
            calls.push_back({name, GetWorld().FrameCount()});
            if (also) also(name);
        };
    }
    std::vector<std::pair<std::string, long long>> calls;
    // Optional extra action, given the name of the hook that just ran. Tests use it to interfere
    // in the middle of a frame.
    std::function<void(const std::string&)> also;

private:
    std::vector<std::string> offered_;
};

// SDL's log callback is a plain function, so the running test's list is reached through this
// pointer. It is null outside a test, and messages are then dropped.
std::vector<std::string>* g_logs = nullptr;
void CaptureLog(void*, int, SDL_LogPriority, const char* message) {
    if (g_logs) g_logs->push_back(message);
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's inside the string itself, so the buffer must be writable and
        // dir is set only after the call.
        std::string pattern = (fs::temp_directory_path() / "animator-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "Animations");
        // Clips are copied into the scratch folder, so tests can add files next to them without
        // touching the source tree.
        for (auto& e : fs::directory_iterator(fs::path(ESCAPE_SOURCE_DIR) / "tests/data/anim"))
            fs::copy_file(e.path(), dir / "Animations" / e.path().filename());
        fs::create_directories(dir / "Images/TestAtlas");
        // The sprites need no drawing; the tests compare only their names.
        for (const char* name : {"Open", "Closed"})
            std::ofstream(dir / "Images/TestAtlas" / (std::string(name) + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"></svg>)";
        // The world is given a raw pointer to the resources, so they are created first. TearDown
        // resets the world while they still exist.
        resources = std::make_unique<eng::Resources>(dir.string());
        world = std::make_unique<eng::World>(resources.get());
        // The previous log function is saved before it is replaced, so TearDown can put it back.
        SDL_LogGetOutputFunction(&savedLog, &savedData);
        g_logs = &logs;
        SDL_LogSetOutputFunction(CaptureLog, nullptr);
    }
    void TearDown() override {
        // Logging is restored before the world goes, so messages from its destruction do not reach
        // this test's list.
        SDL_LogSetOutputFunction(savedLog, savedData);
        g_logs = nullptr;
        world.reset();
        fs::remove_all(dir);
    }
    // One step is a sixtieth of a second, so frame numbers in these tests convert directly: 30
    // steps are 0.5 s.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f);
    }
    // Counts the messages that contain all the parts, in any order. Tests compare the count with 1
    // to show that a problem was logged, and logged only once.
    int LogsWith(std::initializer_list<std::string> parts) const {
        return static_cast<int>(std::count_if(logs.begin(), logs.end(), [&](const std::string& m) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](const std::string& p) { return m.find(p) != std::string::npos; });
        }));
    }
    // Room (hooks) > Fish (animator) > Lid (sprite), Arm > Hand.
    Animator* BuildFish(std::map<std::string, std::string> clips, std::string defaultClip = {}) {
        // The fixture's pointers are overwritten on each call, so after a second call they refer
        // to the newest tree.
        room = world->CreateObject("Room");
        roomHooks = room->AddComponent<Hooks>(std::vector<std::string>{"StartAnimation", "Middle", "EndAnimation"});
        fish = world->CreateObject("Fish", room);
        // x and y start away from the clip's first pose, so its writes are visible; z starts at -2
        // to show when the clip leaves it alone.
        fish->position = {7, 7, -2};
        lid = world->CreateObject("Lid", fish);
        lidSprite = lid->AddComponent<eng::Sprite>();
        hand = world->CreateObject("Hand", world->CreateObject("Arm", fish));
        // The animator is added last because a default clip starts as soon as it is enabled, and
        // the children it may move should exist by then.
        return fish->AddComponent<Animator>(std::move(clips), std::move(defaultClip));
    }
    std::vector<std::pair<std::string, long long>> CallsOf(const Hooks* h, long long base) const {
        // Works on a copy, so the recorder keeps its absolute frames. With base taken just before
        // a trigger, the first step after it counts as frame 1.
        auto out = h->calls;
        for (auto& c : out) c.second -= base;
        return out;
    }

    fs::path dir;
    std::unique_ptr<eng::Resources> resources;
    std::unique_ptr<eng::World> world;
    std::vector<std::string> logs;
    SDL_LogOutputFunction savedLog = nullptr;
    void* savedData = nullptr;
    eng::Object *room = nullptr, *fish = nullptr, *lid = nullptr, *hand = nullptr;
    eng::Sprite* lidSprite = nullptr;
    Hooks* roomHooks = nullptr;
};

using Calls = std::vector<std::pair<std::string, long long>>;

TEST_F(AnimatorTest, TriggerPlaysItsClipWithValuesAndHooksOnTheirFrames) {
    Animator* anim = BuildFish({{"Show", "Wave"}});
    EXPECT_FALSE(anim->IsPlaying());
    long long base = world->FrameCount();
    anim->SetTrigger("Show");
    EXPECT_EQ(anim->CurrentClip(), "Wave");
    // The first pose is set at once: a frame drawn before the next step already shows it.
    EXPECT_FLOAT_EQ(fish->position.x, 0);
    EXPECT_FLOAT_EQ(fish->position.y, 0);
    EXPECT_FLOAT_EQ(fish->position.z, -2);

    // Position runs from (0, 0) to (100, 50) in the first 0.5 s, so halfway it is (50, 25). Scale
    // and rotation run over the full second, so they are a quarter of the way: 1 + 0.25 and 90 /
    // 4.
    Step(15);  // 0.25 s
    EXPECT_NEAR(fish->position.x, 50, 1e-3f);
    EXPECT_NEAR(fish->position.y, 25, 1e-3f);
    EXPECT_FLOAT_EQ(fish->position.z, -2);  // keys without z leave it alone
    EXPECT_NEAR(fish->scale.x, 1.25f, 1e-4f);
    EXPECT_NEAR(hand->rotation, 22.5f, 1e-3f);
    Step(14);  // 29 frames: just before the keys at 0.5 s
    EXPECT_FLOAT_EQ(lidSprite->color.a, 1);
    ASSERT_NE(lidSprite->asset, nullptr);
    EXPECT_EQ(lidSprite->asset->name, "Closed");
    Step();
    EXPECT_FLOAT_EQ(lidSprite->color.a, 0.25f);  // step keys switch on their frame
    EXPECT_EQ(lidSprite->asset->name, "Open");
    EXPECT_NEAR(fish->position.x, 100, 1e-3f);
    EXPECT_NEAR(hand->rotation, 45, 1e-3f);
    // Frame 44, one before the key at 0.75 s that switches the lid off.
    Step(14);
    EXPECT_TRUE(lid->ActiveSelf());
    Step();
    EXPECT_FALSE(lid->ActiveSelf());
    // Frame 60 is the clip's end, where the last keys must be reached exactly, including the z
    // value that earlier keys left out.
    Step(15);
    EXPECT_FLOAT_EQ(fish->position.x, 100);
    EXPECT_FLOAT_EQ(fish->position.y, 0);
    EXPECT_FLOAT_EQ(fish->position.z, -5);
    EXPECT_FLOAT_EQ(fish->scale.x, 2);
    EXPECT_FLOAT_EQ(fish->scale.y, 3);
    EXPECT_FLOAT_EQ(hand->rotation, 90);
    // The hook at the clip's start runs in the first step, not inside SetTrigger, so it is noted
    // on frame 1.
    EXPECT_EQ(CallsOf(roomHooks, base), (Calls{{"StartAnimation", 1}, {"Middle", 30}, {"EndAnimation", 60}}));
    EXPECT_FALSE(anim->IsPlaying());

    fish->position = {1, 2, 3};  // a finished clip writes nothing more
    Step(10);
    EXPECT_FLOAT_EQ(fish->position.x, 1);

    // Again from the start; problems of the clip were logged the first time only.
    base = world->FrameCount();
    roomHooks->calls.clear();
    anim->SetTrigger("Show");
    Step(60);
    EXPECT_FALSE(lid->ActiveSelf());
    EXPECT_EQ(CallsOf(roomHooks, base), (Calls{{"StartAnimation", 1}, {"Middle", 30}, {"EndAnimation", 60}}));
    // Both plays are in the same log, so a count of 1 shows that the second one did not report the
    // problem again.
    EXPECT_EQ(LogsWith({"Wave", "NoSuchHook"}), 1);
    EXPECT_EQ(LogsWith({"Wave", "Arm/Missing"}), 1);
}

TEST_F(AnimatorTest, RetriggeringRestartsAndActiveKeysBringObjectsBack) {
    Animator* anim = BuildFish({{"Show", "Wave"}});
    anim->SetTrigger("Show");
    // Past frame 45, so the lid is already off when the clip starts over.
    Step(50);
    EXPECT_FALSE(lid->ActiveSelf());
    long long base = world->FrameCount();
    roomHooks->calls.clear();
    anim->SetTrigger("Show");
    Step();
    EXPECT_TRUE(lid->ActiveSelf());
    // One frame into the first 0.5 s stretch is a thirtieth of the way to 100, about 3.33.
    EXPECT_NEAR(fish->position.x, 100.0f / 30, 1e-3f);
    EXPECT_EQ(CallsOf(roomHooks, base), (Calls{{"StartAnimation", 1}}));
}

TEST_F(AnimatorTest, LoopingClipRepeatsItsEventsEveryLoop) {
    eng::Object* halo = world->CreateObject("Halo");
    auto* hooks = halo->AddComponent<Hooks>(std::vector<std::string>{"Tick"});
    long long base = world->FrameCount();
    auto* anim = halo->AddComponent<Animator>(std::map<std::string, std::string>{}, "Spin");
    EXPECT_TRUE(anim->IsPlaying());  // the default clip starts when the animator is enabled
    // The clip lasts 30 frames and turns 6 degrees on each, giving 180 on the last one. The next
    // step then shows 6, the first frame of the new loop, not 186.
    Step(30);
    EXPECT_FLOAT_EQ(halo->rotation, 180);  // the loop's end shows on its frame
    Step();
    EXPECT_NEAR(halo->rotation, 6, 1e-3f);
    // This makes 90 frames in all, or three loops, and the hook runs 15 frames into each.
    Step(59);
    EXPECT_EQ(CallsOf(hooks, base), (Calls{{"Tick", 15}, {"Tick", 45}, {"Tick", 75}}));
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatorTest, HooksGoToTheNearestHandlerSourceOnly) {
    Animator* anim = BuildFish({{"Show", "Wave"}});
    // This source offers only Middle, while the room above offers all three hooks. The clip's
    // start and end hooks must therefore be logged as unresolved and not passed up.
    auto* own = fish->AddComponent<Hooks>(std::vector<std::string>{"Middle"});
    long long base = world->FrameCount();
    anim->SetTrigger("Show");
    Step(60);
    EXPECT_EQ(CallsOf(own, base), (Calls{{"Middle", 30}}));
    EXPECT_TRUE(roomHooks->calls.empty());  // the room is not asked once the fish has a source
    EXPECT_EQ(LogsWith({"Wave", "StartAnimation"}), 1);
    EXPECT_EQ(LogsWith({"Wave", "EndAnimation"}), 1);
}

TEST_F(AnimatorTest, MissingClipsTriggersAndHooksAreLoggedOnceAndHarmless) {
    // The triggers lead to a clip that does not exist, one that fails to parse and one that works.
    // Spin plays from the start, so any interruption by a bad trigger would show.
    Animator* anim = BuildFish({{"Show", "Missing"}, {"Bad", "Broken"}, {"Wave", "Wave"}}, "Spin");
    EXPECT_EQ(anim->CurrentClip(), "Spin");
    // The second round repeats each mistake, so a problem logged every time would count 2 below.
    for (int i = 0; i < 2; ++i) {
        anim->SetTrigger("Nope");
        anim->SetTrigger("Show");
        anim->SetTrigger("Bad");
    }
    EXPECT_EQ(LogsWith({"no clip for trigger Nope"}), 1);
    EXPECT_EQ(LogsWith({"Missing", "not found"}), 1);
    EXPECT_EQ(LogsWith({"Broken", "colour"}), 1);
    EXPECT_EQ(anim->CurrentClip(), "Spin");  // what played goes on
    Step(10);
    EXPECT_TRUE(anim->IsPlaying());

    anim->SetTrigger("Wave");
    Step(60);
    EXPECT_EQ(LogsWith({"Wave", "NoSuchHook"}), 1);
    EXPECT_EQ(roomHooks->calls.size(), 3u);  // the hooks that exist still ran
}

TEST_F(AnimatorTest, DisablingFromAHookStopsThePlaybackAndItsTriggers) {
    Animator* anim = BuildFish({{"Show", "Wave"}});
    // Switches the animator off while its own hook is running, in the middle of the step for frame
    // 30.
    roomHooks->also = [&](const std::string& name) {
        if (name == "Middle") anim->SetEnabled(false);
    };
    long long base = world->FrameCount();
    anim->SetTrigger("Show");
    // Runs well past the clip's normal end, so a late hook would have time to appear.
    Step(90);
    EXPECT_EQ(CallsOf(roomHooks, base), (Calls{{"StartAnimation", 1}, {"Middle", 30}}));
    // The pose of frame 30 stays in place: the clip's values for that frame were written although
    // its hook stopped the playback.
    EXPECT_NEAR(fish->position.x, 100, 1e-3f);
    EXPECT_NEAR(fish->position.y, 50, 1e-3f);
    // Playback ended before it came to this hook, so nothing was looked up or logged.
    EXPECT_EQ(LogsWith({"NoSuchHook"}), 0);
    // A trigger on a disabled animator is dropped, not kept for later, so enabling it again leaves
    // it idle.
    anim->SetTrigger("Show");
    EXPECT_FALSE(anim->IsPlaying());
    anim->SetEnabled(true);
    EXPECT_FALSE(anim->IsPlaying());  // no default clip
    anim->SetTrigger("Show");
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatorTest, DestroyingTheAnimatedObjectStopsItsHooks) {
    Animator* anim = BuildFish({{"Show", "Wave"}});
    long long base = world->FrameCount();
    anim->SetTrigger("Show");
    Step(10);
    // The recorder sits on the room, not on the fish, so its list can still be read after the fish
    // is gone.
    world->Destroy(fish);
    Step(80);
    EXPECT_EQ(CallsOf(roomHooks, base), (Calls{{"StartAnimation", 1}}));
}

TEST_F(AnimatorTest, AHookThatStopsThePlaybackSkipsTheHooksAfterItOnItsFrame) {
    struct Case {
        const char* name;
        std::function<void(Animator*)> stop;
    };
    // The lambdas read fish through this when they run, so each case acts on the tree that its own
    // BuildFish call made, although the pointer is still null when the table is built.
    const Case cases[] = {
        {"destroy", [this](Animator*) { world->Destroy(fish); }},
        {"disable", [](Animator* a) { a->SetEnabled(false); }},
        {"hide", [this](Animator*) { fish->SetActive(false); }},
        {"another clip", [](Animator* a) { a->Play("Spin"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator* anim = BuildFish({{"Go", "Pair"}});
        // Tick belongs to Spin, which the last case starts from inside the hook. That is why the
        // check below accepts it beside First, while Second and Last must not run.
        auto* hooks = fish->AddComponent<Hooks>(std::vector<std::string>{"First", "Second", "Last", "Tick"});
        hooks->also = [&](const std::string& name) {
            if (name == "First") c.stop(anim);
        };
        auto keep = fish->shared_from_this();  // the hooks live on the fish
        anim->SetTrigger("Go");
        // Long enough for a hook that was wrongly kept to run later as well.
        Step(90);
        ASSERT_FALSE(hooks->calls.empty());
        EXPECT_EQ(hooks->calls[0].first, "First");
        for (auto& call : hooks->calls) EXPECT_TRUE(call.first == "First" || call.first == "Tick") << call.first;
        // Removes this case's whole tree before the next BuildFish call makes another room.
        world->Destroy(room);
        Step();
    }
}

TEST_F(AnimatorTest, ATriggerFromATweenCallbackStartsOnTheNextFrame) {
    Animator* anim = BuildFish({{"Show", "Wave"}});
    long long base = world->FrameCount();
    // The delay ends on frame 30, which becomes the clip's time zero. Its start hook runs one step
    // later on 31, and the others at 30 + 30 = 60 and 30 + 60 = 90.
    eng::Tween::Delay(fish, 0.5f, [&] { anim->SetTrigger("Show"); });
    Step(90);
    EXPECT_EQ(CallsOf(roomHooks, base), (Calls{{"StartAnimation", 31}, {"Middle", 60}, {"EndAnimation", 90}}));
}

TEST_F(AnimatorTest, ViewsMakeAnimatorsByTypeName) {
    // The prefab is written after the resources were created, so it has to be found when it is
    // asked for.
    fs::create_directories(dir / "Prefabs");
    std::ofstream(dir / "Prefabs/Pond.json") << R"({"name": "Pond", "children": [
        {"name": "Goldfish", "components": [{"type": "Animator", "clips": {"Show": "Wave"}, "default": "Spin"}],
         "children": [{"name": "Lid", "atlas": "Images/TestAtlas", "sprite": "Closed"}]}]})";
    eng::Object* pond = world->Instantiate("Prefabs/Pond", nullptr);
    ASSERT_NE(pond, nullptr);
    eng::Object* goldfish = pond->Find("Goldfish");
    ASSERT_NE(goldfish, nullptr);
    auto* anim = goldfish->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->Clips(), (std::map<std::string, std::string>{{"Show", "Wave"}}));
    EXPECT_EQ(anim->CurrentClip(), "Spin");
    // Fifteen frames of Spin at 6 degrees each give 90.
    Step(15);
    EXPECT_NEAR(goldfish->rotation, 90, 1e-3f);
    anim->SetTrigger("Show");
    EXPECT_EQ(anim->CurrentClip(), "Wave");
    // Hiding and showing the object disables and enables its animator, which drops the triggered
    // clip.
    goldfish->SetActive(false);
    goldfish->SetActive(true);  // enabled again: back to the default clip
    EXPECT_EQ(anim->CurrentClip(), "Spin");
}

TEST(AnimClip, MalformedClipsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is only a fragment of the expected message, so the wording around it can change
    // without breaking the test.
    const Case cases[] = {
        {R"([1, 2])", "JSON object"},
        {R"({"tracks": [{"property": "position", "keys": []}]})", "no keys"},
        {R"({"tracks": [{"property": "position", "interpolation": "cubic", "keys": [{"time": 0, "value": [0, 0]}]}]})",
         "interpolation"},
        {R"({"tracks": [{"property": "position", "keys": [{"value": [0, 0]}]}]})", "a key is"},
        {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": 3}]}]})", "list of numbers"},
        {R"({"tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})", "true or false"},
        {R"({"tracks": [{"property": "sprite", "keys": [{"time": 0, "value": "Open"}]}]})", "atlas"},
        {R"({"tracks": [{"property": "alpha", "keys": [{"time": -1, "value": 0}]}]})", "negative time"},
        {R"({"events": [{"time": 1}]})", "hook name"},
        {R"({"length": "long"})", "length"},
    };
    for (const Case& c : cases) {
        // A fresh clip and error for each case keep an earlier message from satisfying a later
        // check.
        eng::AnimClip clip;
        std::string error;
        EXPECT_FALSE(eng::ParseAnimClip(nlohmann::json::parse(c.json), "Case", &clip, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }

    eng::AnimClip clip;
    std::string error;
    // Keys and events are given out of time order on purpose, scale comes once as a single number
    // and once as a list, and no length is set, so it has to be worked out.
    ASSERT_TRUE(eng::ParseAnimClip(nlohmann::json::parse(R"({"loop": true, "tracks": [
        {"path": "A/B", "property": "scale", "keys": [{"time": 0.8, "value": 2}, {"time": 0.2, "value": [1, 1, 1]}]}],
        "events": [{"time": 1.25, "hook": "Done"}, {"time": 0.5, "hook": "Half"}]})"),
                                   "Ok", &clip, &error))
        << error;
    EXPECT_TRUE(clip.loop);
    EXPECT_FLOAT_EQ(clip.length, 1.25f);  // the last key or event
    ASSERT_EQ(clip.tracks.size(), 1u);
    EXPECT_FLOAT_EQ(clip.tracks[0].keys[0].time, 0.2f);  // keys and events are put in time order
    EXPECT_EQ(clip.events[0].hook, "Half");
}

}  // namespace
