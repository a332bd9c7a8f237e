// A view's default atlas: the atlas of every sprite of its objects that names none.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/core/Components.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;

class ViewAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [atlas, sprite] : {std::pair{"One", "a"}, {"One", "b"}, {"Two", "a"}, {"Two", "c"}}) {
            fs::create_directories(dir / "Images" / atlas);
            std::ofstream(dir / "Images" / atlas / (std::string(sprite) + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"></svg>)";
        }
        resources.onProblem = [this](const std::string& p) { problems.push_back(p); };
    }
    std::shared_ptr<eng::Object> Build(const std::string& view) {
        return resources.Build(nlohmann::json::parse(view), "Prefabs/V");
    }
    // The picture an object shows, as its file under the content folder; "" without a picture,
    // "no sprite" without a Sprite.
    std::string Picture(eng::Object* o) {
        auto* s = o ? o->GetComponent<eng::Sprite>() : nullptr;
        if (!s) return "no sprite";
        return s->asset ? fs::relative(s->asset->file, dir.path()).generic_string() : "";
    }
    ScratchDir dir{"view-atlas"};
    eng::Resources resources{dir.path().string()};
    std::vector<std::string> problems;
};

TEST_F(ViewAtlasTest, SpritesWithoutAnAtlasTakeTheNearestDefaultAbove) {
    auto root = Build(R"({"name": "V", "defaultAtlas": "Images/One", "sprite": "b", "children": [
        {"name": "Plain", "sprite": "a"},
        {"name": "Own", "atlas": "Images/Two", "sprite": "a"},
        {"name": "Box", "pos": [1, 2]},
        {"name": "Panel", "defaultAtlas": "Images/Two", "children": [
            {"name": "Inner", "sprite": "c"},
            {"name": "Deep", "children": [{"name": "Deeper", "sprite": "a"}]},
            {"name": "Back", "atlas": "Images/One", "sprite": "a"}]},
        {"name": "After", "sprite": "b"}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(problems, std::vector<std::string>{});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Plain", "Images/One/a.svg"},                                  // the view's default
        {"Own", "Images/Two/a.svg"},                                    // an atlas of its own wins
        {"Box", "no sprite"},                                           // naming no sprite, it is no picture
        {"Panel", "no sprite"},                                         // a default atlas alone makes no picture either
        {"Inner", "Images/Two/c.svg"},                                  // the panel's default, for the panel's objects
        {"Deeper", "Images/Two/a.svg"},                                 // at any depth
        {"Back", "Images/One/a.svg"},   {"After", "Images/One/b.svg"},  // the panel's default ends with the panel
    };
    EXPECT_EQ(Picture(root.get()), "Images/One/b.svg");  // the view's own sprite too
    for (auto& [name, picture] : cases) EXPECT_EQ(Picture(root->FindDeep(name)), picture) << name;
}

TEST_F(ViewAtlasTest, TheCheckerKnowsTheKey) {
    EXPECT_EQ(eng::Resources::UnknownKeys(nlohmann::json::parse(R"({"name": "V", "defaultAtlas": "Images/One"})")),
              std::vector<std::string>{});
}

TEST_F(ViewAtlasTest, APictureItsAtlasLacksIsNamedWithTheAtlasItCameFrom) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"name": "V", "defaultAtlas": "Images/One", "children": [{"name": "Hat", "sprite": "c"}]})",
         "Prefabs/V: picture c of Hat not found in Images/One (the view's default atlas)"},
        {R"({"name": "V", "defaultAtlas": "Images/One", "children": [{"name": "Hat", "atlas": "Images/One", "sprite": "c"}]})",
         "Prefabs/V: picture c of Hat not found in Images/One"},
        {R"({"name": "V", "children": [{"name": "Hat", "sprite": "a"}]})",
         "Prefabs/V: picture a of Hat names no atlas, and its view gives no default atlas"},
        {R"({"name": "V", "defaultAtlas": "Images/Nowhere", "children": [{"name": "Hat", "sprite": "a"}]})",
         "Prefabs/V: atlas Images/Nowhere (the view's default atlas) of Hat not found"},
    };
    for (auto& [view, problem] : cases) {
        problems.clear();
        auto root = Build(view);
        ASSERT_NE(root, nullptr) << view;
        EXPECT_EQ(problems, std::vector<std::string>{problem}) << view;
        EXPECT_EQ(Picture(root->Find("Hat")), "") << view;  // still a picture element, drawing nothing
    }
}
