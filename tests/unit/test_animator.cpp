// Keyframe clips: parsing, the Animator's triggers, track values on exact frames, hooks resolved
// through the nearest handler source, loops, and missing clips and hooks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    // The list is fixed at construction, and a name left out of it makes FindHandler answer with
    // an empty function.
    explicit Hooks(std::vector<std::string> offered) : offered_(std::move(offered)) {}
    std::function<void()> FindHandler(const std::string& name, int) override {
        if (std::find(offered_.begin(), offered_.end(), name) == offered_.end()) return nullptr;
        // The handler keeps a bare pointer to this component, so it must not be run after the
        // component is gone. The frame number is read when the hook runs, not when it is looked
        // up.
        return [this, name] {
            calls.push_back({name, GetWorld().FrameCount()});
            // The optional extra action runs after the call is noted, so a test acting inside a
            // hook already finds that call in the list.
            if (also) also(name);
        };
    }
    std::vector<std::pair<std::string, long long>> calls;
    std::function<void(const std::string&)> also;

private:
    std::vector<std::string> offered_;
};

// SDL's log callback is a plain function, so it reaches the running test's list through this
// global. While it is null, messages are dropped.
std::vector<std::string>* g_logs = nullptr;
void CaptureLog(void*, int, SDL_LogPriority, const char* message) {
    if (g_logs) g_logs->push_back(message);
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "animator-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place, so the string holds the real
        // directory name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "Animations");
        // The clips are copied, so a test can add or change files under dir without touching the
        // source tree.
        for (auto& e : fs::directory_iterator(fs::path(ESCAPE_SOURCE_DIR) / "tests/data/anim"))
            fs::copy_file(e.path(), dir / "Animations" / e.path().filename());
        fs::create_directories(dir / "Images/TestAtlas");
        for (const char* name : {"Open", "Closed"})
            std::ofstream(dir / "Images/TestAtlas" / (std::string(name) + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"></svg>)";
        resources = std::make_unique<eng::Resources>(dir.string());
        world = std::make_unique<eng::World>(resources.get());
        // The earlier output function is saved before it is replaced, because TearDown has to put
        // it back.
        SDL_LogGetOutputFunction(&savedLog, &savedData);
        g_logs = &logs;
        SDL_LogSetOutputFunction(CaptureLog, nullptr);
    }
    void TearDown() override {
        SDL_LogSetOutputFunction(savedLog, savedData);
        g_logs = nullptr;
        // The world goes while resources, whose pointer it was given, still exists, and before the
        // content directory is deleted.
        world.reset();
        fs::remove_all(dir);
    }
    void Step(int frames = 1) {
        // A step is a sixtieth of a second, so half a second of clip time takes 30 steps.
        for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f);
    }
    int LogsWith(std::initializer_list<std::string> parts) const {
        // A message counts when it holds every part, in whatever order the parts appear.
        return static_cast<int>(std::count_if(logs.begin(), logs.end(), [&](const std::string& m) {
            return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return m.find(p) != std::string::npos; });
        }));
    }
    // Room (hooks) > Fish (animator) > Lid (sprite), Arm > Hand.
    Animator* BuildFish(std::map<std::string, std::string> clips, std::string defaultClip = {}) {
        room = world->CreateObject("Room");
        roomHooks = room->AddComponent<Hooks>(std::vector<std::string>{"StartAnimation", "Middle", "EndAnimation"});
        fish = world->CreateObject("Fish", room);
        fish->position = {7, 7, -2};
        lid = world->CreateObject("Lid", fish);
        lidSprite = lid->AddComponent<eng::Sprite>();
        hand = world->CreateObject("Hand", world->CreateObject("Arm", fish));
        return fish->AddComponent<Animator>(std::move(clips), std::move(defaultClip));
    }
    std::vector<std::pair<std::string, long long>> Calls(const Hooks* h, long long base) const {
        auto out = h->calls;
        // Frames become relative to base: a call noted at frame 12 with base 10 reads as 2. Only
        // the copy changes.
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

TEST_AnimatorTest_placeholder:;

}  // namespace
