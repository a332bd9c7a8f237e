// Settings out of their sensible range, or under a parent of the wrong type, keep the default and
// say so once, naming the file and the field.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FifoGuard.h"
#include "ScratchDir.h"

#include "game/services/Settings.h"

namespace {

// Puts settings in as JSON values or as a file on disk, then checks both the value the game gets
// and what was logged about it. While a test runs, SDL's log output goes to CaptureLogLine, which
// adds each message to g_lines. The tests share that list and the global Settings, so a test
// clears the list when only later lines should count, and TearDown puts both the logger and the
// settings back.
std::vector<std::string> g_lines;
void CaptureLogLine(void*, int, SDL_LogPriority, const char* message) { g_lines.push_back(message); }

class SettingsLog : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_LogGetOutputFunction(&oldFn_, &oldData_);
        SDL_LogSetOutputFunction(CaptureLogLine, nullptr);
        g_lines.clear();
    }
    void TearDown() override {
        SDL_LogSetOutputFunction(oldFn_, oldData_);
        // Settings outlive a test, so empty layers are loaded to keep these values from reaching
        // the next one.
        Settings::LoadFromJson(nlohmann::json::object(), nlohmann::json::object(), "");
    }
    // The function and its data pointer belong together: both are saved before the swap and
    // restored as a pair.
    SDL_LogOutputFunction oldFn_ = nullptr;
    void* oldData_ = nullptr;
};

const nlohmann::json kBase = {{"ads", {{"videoSeconds", 5}, {"videoAvailable", true}, {"companyBannerSpotId", 3003}}},
                              {"window", {{"width", 540}, {"height", 960}}}};

TEST_F(SettingsLog, NumbersOutsideTheirRangeKeepTheDefault) {
    struct Case {
        const char* path;
        nlohmann::json value;
        int expected;        // what the game gets with a code default of -1
        const char* logged;  // part of the log line; "" for none
    };
    // A refused value gives the -1 passed to Int, not the 5 or 540 of kBase: the user's field
    // hides the base field even when it is bad. 4294967297 is 2^32 + 1 and would become 1 if cut
    // to 32 bits.
    const std::vector<Case> cases = {
        {"ads.videoSeconds", 30, 30, ""},
        {"ads.videoSeconds", 120, 120, ""},
        {"ads.videoSeconds", 2147483647, -1, "outside 1 to 120"},
        {"ads.videoSeconds", 0, -1, "outside 1 to 120"},
        {"ads.videoSeconds", -5, -1, "outside 1 to 120"},
        {"ads.videoSeconds", 4294967301ULL, -1, "outside 1 to 120"},  // would be cut to 5
        {"ads.videoSeconds", 18446744073709551615ULL, -1, "outside"},
        {"ads.videoSeconds", 5.5, -1, "not a whole number"},
        {"window.width", 100000, -1, "outside 64 to 8192"},
        {"window.height", 32, -1, "outside 64 to 8192"},
        {"ads.companyBannerSpotId", 4294967297LL, -1, "outside 0 to 2147483647"},
        {"ads.companyBannerSpotId", -1, -1, "outside 0 to 2147483647"},
        {"ads.companyBannerSpotId", 77, 77, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " = " + c.value.dump());
        const std::string path = c.path;
        // "ads.videoSeconds" splits into "ads" and "videoSeconds", which become nested objects in
        // the user layer.
        const size_t dot = path.find('.');
        nlohmann::json user;
        user[path.substr(0, dot)][path.substr(dot + 1)] = c.value;
        Settings::LoadFromJson(kBase, user, "user.json");
        // Cleared after the load, so the one line expected below has to come from the first Int
        // call.
        g_lines.clear();
        EXPECT_EQ(Settings::Int(c.path, -1), c.expected);
        EXPECT_EQ(Settings::Int(c.path, -1), c.expected);
        if (*c.logged) {
            ASSERT_EQ(g_lines.size(), 1u) << "logged once, however often it is read";
            EXPECT_NE(g_lines[0].find("user.json"), std::string::npos) << g_lines[0];
            EXPECT_NE(g_lines[0].find(c.path), std::string::npos) << g_lines[0];
            EXPECT_NE(g_lines[0].find(c.logged), std::string::npos) << g_lines[0];
            EXPECT_NE(g_lines[0].find("using the default"), std::string::npos) << g_lines[0];
        } else {
            EXPECT_TRUE(g_lines.empty()) << g_lines[0];
        }
    }
}

TEST_F(SettingsLog, AParentOfTheWrongTypeIsLoggedAndItsFieldsKeepTheirDefaults) {
    // The braces {1, 2} make a JSON array, so window is a list here and ads a text.
    Settings::LoadFromJson(kBase, {{"ads", "no"}, {"window", {1, 2}}}, "user.json");
    EXPECT_TRUE(Settings::Bool("ads.videoAvailable", false)) << "the game's own file still holds";
    EXPECT_EQ(Settings::Int("ads.videoSeconds", -1), 5);
    EXPECT_EQ(Settings::Int("window.width", -1), 540);
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_NE(g_lines[0].find("user.json: field ads is not an object"), std::string::npos) << g_lines[0];
    EXPECT_NE(g_lines[1].find("user.json: field window is not an object"), std::string::npos) << g_lines[1];

    g_lines.clear();
    // Now the base layer is the bad one: the line names settings.json although "user.json" is
    // passed, and with no good layer left the caller's 4 is returned.
    Settings::LoadFromJson({{"ads", 7}}, nlohmann::json::object(), "user.json");
    EXPECT_EQ(Settings::Int("ads.videoSeconds", 4), 4);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("settings.json: field ads is not an object"), std::string::npos) << g_lines[0];
}

// A user's settings file as it is read from the disk: one bad number spoils only its own field, an
// inset has its range, and something that is no file (a FIFO) is refused at once.
TEST_F(SettingsLog, AFileOnDiskKeepsEveryGoodFieldAndRefusesWhatIsNoFile) {
    const ScratchDir dir("settings");
    const std::string file = (dir / "user.json").string();
    // Both the text and the file's path must stand in the same line.
    auto logged = [&](const std::string& part) {
        for (const auto& line : g_lines)
            if (line.find(part) != std::string::npos && line.find(file) != std::string::npos) return true;
        return false;
    };
    // 1e400 is beyond the largest double (about 1.8e308), while 1e999 stands inside a text and
    // must not be touched.
    std::ofstream(file) << R"({"ads": {"videoSeconds": 1e400, "companyMediaId": 77, "bannerTopUnit": "x 1e999 y"},
        "window": {"safeAreaInsets": {"top": 100000, "left": 40, "bottom": -3, "right": -1e400}}})";
    Settings::Load(ESCAPE_CONTENT_DIR, file);
    EXPECT_EQ(Settings::Int("ads.videoSeconds", -1), -1);
    EXPECT_TRUE(logged("ads.videoSeconds is not a whole number")) << testing::PrintToString(g_lines);
    EXPECT_EQ(Settings::Int("ads.companyMediaId", -1), 77) << "the rest of the file counts";
    EXPECT_EQ(Settings::String("ads.bannerTopUnit", ""), "x 1e999 y") << "texts are left as they are";
    EXPECT_EQ(Settings::String("links.platform", ""), "Android") << "the game's own settings are there";
    // A refused inset counts as 0, and 40 lies within 0 to 400 and is kept.
    const eng::ScreenInsets insets = Settings::SimulatedSafeAreaInsets();
    EXPECT_EQ(insets.top, 0);
    EXPECT_EQ(insets.left, 40);
    EXPECT_EQ(insets.bottom, 0);
    EXPECT_EQ(insets.right, 0);
    EXPECT_TRUE(logged("window.safeAreaInsets.top is 100000, outside 0 to 400")) << testing::PrintToString(g_lines);
    EXPECT_TRUE(logged("window.safeAreaInsets.bottom is -3, outside 0 to 400")) << testing::PrintToString(g_lines);

    const std::string fifo = (dir / "fifo.json").string();
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a load
    // that simply opened the path would hang here.
    FifoGuard guard(fifo);
    ASSERT_TRUE(guard.Made());
    g_lines.clear();
    Settings::Load(ESCAPE_CONTENT_DIR, fifo);
    EXPECT_FALSE(guard.Finish()) << "the start waited for a writer";
    EXPECT_EQ(Settings::Int("ads.videoSeconds", -1), 5) << "the game's own settings";
    EXPECT_TRUE(std::any_of(g_lines.begin(), g_lines.end(), [&](const std::string& l) {
        return l.find(fifo) != std::string::npos && l.find("not a regular file") != std::string::npos;
    })) << testing::PrintToString(g_lines);
}

}  // namespace
