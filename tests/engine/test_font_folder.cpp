// A folder of font files in place of the system's: its fonts.json gives each face's chain, and
// --fonts takes only a folder that has one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/render/RenderDetail.h"

namespace fs = std::filesystem;
using eng::TextFace;

namespace {

// Gives each test an empty folder and removes it afterwards. The process id in its name keeps test
// programs running side by side apart; tests within one program take turns with the same path.
class FontFolder : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces any earlier list. The temporary stream closes with the statement, so the code under
    // test reads a complete file.
    void List(const std::string& json) { std::ofstream(dir / "fonts.json", std::ios::trunc) << json; }
    const fs::path dir = fs::temp_directory_path() / ("font-folder-" + std::to_string(::getpid()));
};

TEST_F(FontFolder, TheListGivesEachFacesChainInOrder) {
    List(R"({"body": [{"file": "Body.otf", "weight": 100}, {"file": "Fallback.ttf", "weight": 80}],
             "heading": [{"file": "Heading.otf", "weight": 200}, {"file": "Fallback.ttf", "weight": 80}]})");
    const auto body = eng::render::FolderFontChain(dir.string(), TextFace::Body);
    const auto heading = eng::render::FolderFontChain(dir.string(), TextFace::Heading);
    ASSERT_EQ(body.size(), 2u);
    ASSERT_EQ(heading.size(), 2u);
    // The list holds bare names; the chain returns them joined to the folder's path.
    EXPECT_EQ(body[0].file, (dir / "Body.otf").string());
    EXPECT_EQ(body[0].weight, 100);
    EXPECT_EQ(body[1].file, (dir / "Fallback.ttf").string());
    EXPECT_EQ(heading[0].file, (dir / "Heading.otf").string());
    EXPECT_EQ(heading[0].weight, 200);
}

TEST_F(FontFolder, AMissingOrMalformedListGivesNoChain) {
    const struct {
        const char* what;
        const char* json;  // nullptr: no list at all
    } cases[] = {
        {"no list", nullptr},
        {"not JSON", "{body: []"},
        {"no chain for the face", R"({"heading": [{"file": "H.otf", "weight": 200}]})"},
        {"a face without its weight", R"({"body": [{"file": "B.otf"}]})"},
        {"a file that is not a name", R"({"body": [{"file": 3, "weight": 100}]})"},
    };
    for (const auto& c : cases) {
        // Each case starts without a list, so the one with no JSON cannot pick up the list of
        // another.
        fs::remove(dir / "fonts.json");
        if (c.json) List(c.json);
        EXPECT_TRUE(eng::render::FolderFontChain(dir.string(), TextFace::Body).empty()) << c.what;
    }
}

TEST_F(FontFolder, TheFontsOptionTakesOnlyAFolderWithAList) {
    auto parse = [](std::vector<std::string> args, eng::AppOptions* out, std::string* error) {
        args.insert(args.begin(), "prog");
        std::vector<char*> argv;
        // These pointers reach into the strings of args, so they are taken only after the insert,
        // which may move the strings. args outlives the call.
        for (auto& a : args) argv.push_back(a.data());
        return eng::ParseOptions(static_cast<int>(argv.size()), argv.data(), eng::AppIdentity{}, out, error);
    };
    eng::AppOptions options;
    std::string error;
    // The folder exists but holds no list yet, so the option is refused with code 2 and an error
    // naming the file.
    EXPECT_EQ(parse({"--fonts", dir.string()}, &options, &error), 2);
    EXPECT_NE(error.find("fonts.json"), std::string::npos) << error;
    // Empty chains are enough here: the option asks for a list, not for usable faces.
    List(R"({"body": [], "heading": []})");
    EXPECT_EQ(parse({"--fonts", dir.string()}, &options, &error), 0) << error;
    EXPECT_EQ(options.fonts, dir.string());
}

}  // namespace
