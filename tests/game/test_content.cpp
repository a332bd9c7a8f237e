// The content checker over the built content, and that it really finds broken content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tools/content_check/ContentCheck.h"

namespace fs = std::filesystem;

// CheckContent returns its findings as texts, so the first test turns every one into a failure of
// its own and passes on an empty list. The second writes a small content folder with known faults
// into a scratch directory, runs the same check over it and searches the findings for the expected
// wording. It then builds the same view through Resources, to show that a key the checker
// complains about does not stop the view from loading.
TEST(Content, EveryViewPictureHandlerAndDeclaredNameExists) {
    auto problems = CheckContent(ESCAPE_CONTENT_DIR);
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(Content, TheCheckerFindsBrokenViews) {
    const ScratchDir scratch("content-check");
    const fs::path dir = scratch.path();
    fs::create_directories(dir / "Prefabs/Room1");
    fs::create_directories(dir / "Scenes");
    // Left empty, so that the atlas is there and the findings are about the missing pictures Nope
    // and Gone, not about a missing atlas.
    fs::create_directories(dir / "Images/Common_Texture");
    std::ofstream(dir / "Prefabs/Room1/Room1.json")
        << R"({"name": "Room1", "defaultAtlas": "Images/Common_Texture", "controller": "Room1Controller", "children": [
              {"name": "Coat", "atlas": "Images/Common_Texture", "sprite": "Nope"},
              {"name": "Hat", "sprite": "Gone"},
              {"name": "Knob", "button": "NoSuchHandler"},
              {"name": "Odd", "components": [{"type": "NoSuchComponent"}]},
              {"name": "Cat", "components": [{"type": "Animator", "default": "NoSuchClip", "clips": {"Go": "Hop"}}]},
              {"name": "Typo", "postion": [1, 2], "pos": [3, 4],
               "components": [{"type": "Localized", "en": "Hat", "eng": "Hat"}]}]})";
    fs::create_directories(dir / "Animations");
    // Hop does load, unlike NoSuchClip, so its contents get checked against Cat, which has no
    // child Tail and no hook Landed.
    std::ofstream(dir / "Animations/Hop.json")
        << R"({"tracks": [{"path": "Tail", "property": "rotation", "keys": [{"time": 0, "value": 5}]}],
              "events": [{"time": 0.5, "hook": "Landed"}]})";
    std::ofstream(dir / "Scenes/Broken.json") << "{ not json";
    auto problems = CheckContent(dir.string());
    auto has = [&](const std::string& part) {
        for (auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("picture Nope"));
    EXPECT_TRUE(has("picture Gone of Hat not found in Images/Common_Texture (the view's default atlas)"));
    EXPECT_TRUE(has("no handler NoSuchHandler"));
    EXPECT_TRUE(has("unknown component NoSuchComponent"));
    EXPECT_TRUE(has("looks up Vase"));  // and Shoes, DoorRight
    EXPECT_TRUE(has("Scenes/Broken: does not load"));
    EXPECT_TRUE(has("clip slidingdoor-open has no recipe"));  // declared by the room-1 controller
    EXPECT_TRUE(has("animation NoSuchClip does not load"));
    EXPECT_TRUE(has("animation Hop animates missing Tail"));
    EXPECT_TRUE(has("animation Hop calls missing hook Landed"));
    // The unknown keys are compared as a whole list, where a search for parts would miss extra
    // findings: this also shows that keys such as pos, defaultAtlas and clips are not reported. A
    // key inside a component is named with its type, as Localized.eng.
    std::vector<std::string> unknown;
    for (auto& p : problems)
        if (p.find("unknown key") != std::string::npos) unknown.push_back(p);
    EXPECT_EQ(unknown, (std::vector<std::string>{"Prefabs/Room1/Room1: object Typo has unknown key postion",
                                                 "Prefabs/Room1/Room1: object Typo has unknown key Localized.eng"}));

    // The game itself loads the view as before, the keys it knows applied and the others ignored.
    eng::Resources resources(dir.string());
    eng::World world(&resources);
    const nlohmann::json* view = resources.LoadView("Prefabs/Room1/Room1");
    ASSERT_NE(view, nullptr);
    auto built = resources.Build(*view, "Prefabs/Room1/Room1");
    ASSERT_NE(built, nullptr);
    eng::Object* typo = built->Find("Typo");
    ASSERT_NE(typo, nullptr);
    // The position comes from pos, [3, 4]; had the misspelt postion been applied, x would be 1.
    EXPECT_EQ(typo->position.x, 3);
    EXPECT_EQ(typo->position.y, 4);
}
