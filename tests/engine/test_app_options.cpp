// The command line: the game names the languages and the program; a save path must be a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScratchDir.h"
#include "engine/app/App.h"

namespace {

// The tests pass argument lists through this helper to ParseOptions and check the return code, the
// message and the filled options. A result of 0 means accepted, and 2 means a usage error
// explained in error. The program name goes in front, as main would receive it. The pointers in
// argv lead into the strings of args, so they are collected only after that insertion and are
// valid only during the call.
int Parse(const eng::AppIdentity& id, std::vector<std::string> args, eng::AppOptions* out, std::string* error) {
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return eng::ParseOptions(static_cast<int>(argv.size()), argv.data(), id, out, error);
}

TEST(AppOptions, LanguagesAndNamesComeFromTheGame) {
    eng::AppIdentity id;
    id.program = "escape";
    id.languages = {"ja", "en"};
    eng::AppOptions options;
    std::string error;
    EXPECT_EQ(Parse(id, {"--lang", "en"}, &options, &error), 0);
    EXPECT_EQ(options.lang, "en");
    // A refused value gives the list in the game's own order, joined by "or"; the case with three
    // languages below adds the comma.
    EXPECT_EQ(Parse(id, {"--lang", "fr"}, &options, &error), 2);
    EXPECT_EQ(error, "--lang takes ja or en, not fr");
    EXPECT_NE(eng::UsageText(id).find("usage: escape "), std::string::npos);
    // The space after the last language shows that the list ends there.
    EXPECT_NE(eng::UsageText(id).find("--lang ja|en "), std::string::npos);

    eng::AppIdentity three = id;
    three.languages = {"ja", "en", "fr"};
    EXPECT_EQ(Parse(three, {"--lang", "de"}, &options, &error), 2);
    EXPECT_EQ(error, "--lang takes ja, en or fr, not de");
    EXPECT_EQ(Parse(eng::AppIdentity{}, {"--lang", "de"}, &options, &error), 0) << "no list: any language";
}

TEST(AppOptions, ASavePathThatIsAFolderIsAUsageError) {
    const ScratchDir scratch("app-options-prefs");
    const std::filesystem::path& dir = scratch.path();
    eng::AppOptions options;
    std::string error;
    EXPECT_EQ(Parse(eng::AppIdentity{}, {"--prefs", dir.string()}, &options, &error), 2);
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    // Refusing the path must leave the folder itself in place.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // The file does not exist yet: a path to a new save is accepted, and only an existing folder
    // is refused.
    EXPECT_EQ(Parse(eng::AppIdentity{}, {"--prefs", (dir / "prefs.sqlite").string()}, &options, &error), 0);
}

// A usage error names what the option takes; an empty save path never falls back to the user's save.
TEST(AppOptions, BadValuesAreUsageErrorsThatNameTheRule) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // Messages are compared whole. The sizes fail in different ways: both sides too small, one
    // side too large, and no numbers at all. "Software" shows that case matters, and --play-on is
    // tried once without a script and once with a script but no window.
    const Case cases[] = {
        {{"--prefs", ""}, "--prefs takes a save file, not an empty path"},
        {{"--headless", "--prefs", ""}, "--prefs takes a save file, not an empty path"},
        {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT, each from 64 to 8192, not 10x10"},
        {{"--size", "540x9000"}, "--size takes WIDTHxHEIGHT, each from 64 to 8192, not 540x9000"},
        {{"--size", "big"}, "--size takes WIDTHxHEIGHT, each from 64 to 8192, not big"},
        {{"--render", "opengl"}, "--render takes auto, software or gpu, not opengl"},
        {{"--render", "Software"}, "--render takes auto, software or gpu, not Software"},
        {{"--render"}, "option --render needs a value"},
        {{"--play-on"}, "--play-on needs --script and a window (no --headless)"},
        {{"--headless", "--script", "a.play", "--play-on"}, "--play-on needs --script and a window (no --headless)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        eng::AppOptions options;
        std::string error;
        EXPECT_EQ(Parse(eng::AppIdentity{}, c.args, &options, &error), 2);
        EXPECT_EQ(error, c.said);
    }
    eng::AppOptions options;
    std::string error;
    // Both limits are themselves allowed, and using a different one on each side would reveal
    // swapped width and height.
    EXPECT_EQ(Parse(eng::AppIdentity{}, {"--size", "64x8192"}, &options, &error), 0) << error;
    EXPECT_EQ(options.width, 64);
    EXPECT_EQ(options.height, 8192);
}

TEST(AppOptions, RenderPathIsChosenOrLeftToTheWindow) {
    const struct {
        const char* given;
        eng::RenderPath path;
    } cases[] = {
        {"auto", eng::RenderPath::Automatic}, {"software", eng::RenderPath::Software}, {"gpu", eng::RenderPath::Gpu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        eng::AppOptions options;
        // The field starts with a value other than the expected one, so the test fails if the
        // parser leaves it untouched. The gpu case starts from Software, the other two from Gpu.
        options.render = c.path == eng::RenderPath::Gpu ? eng::RenderPath::Software : eng::RenderPath::Gpu;
        std::string error;
        EXPECT_EQ(Parse(eng::AppIdentity{}, {"--render", c.given}, &options, &error), 0) << error;
        EXPECT_EQ(options.render, c.path);
        EXPECT_TRUE(options.renderGiven);
    }
    eng::AppOptions options;
    std::string error;
    EXPECT_EQ(Parse(eng::AppIdentity{}, {"--lang", "en"}, &options, &error), 0);
    // Leaving the option out and giving "auto" produce the same path; only renderGiven tells them
    // apart.
    EXPECT_EQ(options.render, eng::RenderPath::Automatic);
    EXPECT_FALSE(options.renderGiven) << "a setting may still choose";
    EXPECT_NE(eng::UsageText(eng::AppIdentity{}).find("--render auto|software|gpu"), std::string::npos);
}

}  // namespace
