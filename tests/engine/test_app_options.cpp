// The command line: the game names the languages and the program; a save path must be a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/App.h"

namespace {

// Checks how eng::ParseOptions turns an argument list into eng::AppOptions. Parse puts a program
// name in front, because argv starts with one, and passes writable pointers into its own copies of
// the strings, which last until it returns. The cases read the return code, 0 for accepted and 2
// for a usage error, and then the options or the error text.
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
    EXPECT_EQ(Parse(id, {"--lang", "fr"}, &options, &error), 2);
    // Two languages are joined by "or" alone; the three further down read "ja, en or fr".
    EXPECT_EQ(error, "--lang takes ja or en, not fr");
    EXPECT_NE(eng::UsageText(id).find("usage: escape "), std::string::npos);
    EXPECT_NE(eng::UsageText(id).find("--lang ja|en "), std::string::npos);

    eng::AppIdentity three = id;
    three.languages = {"ja", "en", "fr"};
    EXPECT_EQ(Parse(three, {"--lang", "de"}, &options, &error), 2);
    EXPECT_EQ(error, "--lang takes ja, en or fr, not de");
    EXPECT_EQ(Parse(eng::AppIdentity{}, {"--lang", "de"}, &options, &error), 0) << "no list: any language";
}

TEST(AppOptions, ASavePathThatIsAFolderIsAUsageError) {
    const auto dir = std::filesystem::temp_directory_path() / "app-options-prefs";
    // The folder is made first, so that the refused path really is a directory.
    std::filesystem::create_directories(dir);
    eng::AppOptions options;
    std::string error;
    EXPECT_EQ(Parse(eng::AppIdentity{}, {"--prefs", dir.string()}, &options, &error), 2);
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    // Refusing the path must leave the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // A file name inside that same folder is accepted, though no such file exists yet.
    EXPECT_EQ(Parse(eng::AppIdentity{}, {"--prefs", (dir / "prefs.sqlite").string()}, &options, &error), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
