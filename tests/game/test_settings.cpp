// Settings out of their sensible range, or under a parent of the wrong type, keep the default and
// say so once, naming the file and the field.
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/services/Settings.h"

namespace {

// Feeds JSON to Settings::LoadFromJson and checks both the values read back and the log lines that
// result. The fixture points SDL's log output at Capture, which appends each message to g_lines. A
// test loads first, clears g_lines if the messages of the load itself do not matter, then reads
// settings and counts the lines.
std::vector<std::string> g_lines;
void Capture(void*, int, SDL_LogPriority, const char* message) { g_lines.push_back(message); }

class SettingsLog : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL holds one output function at a time, so the old pair has to be fetched before
        // Capture replaces it; TearDown puts it back.
        SDL_LogGetOutputFunction(&oldFn_, &oldData_);
        SDL_LogSetOutputFunction(Capture, nullptr);
        g_lines.clear();
    }
    void TearDown() override {
        SDL_LogSetOutputFunction(oldFn_, oldData_);
        // Loaded settings outlive the test object, so two empty objects are loaded to keep this
        // test's values from the next one.
        Settings::LoadFromJson(nlohmann::json::object(), nlohmann::json::object(), "");
    }
    SDL_LogOutputFunction oldFn_ = nullptr;
    void* oldData_ = nullptr;
};

const nlohmann::json kBase = {{"ads", {{"videoSeconds", 5}, {"videoAvailable", true}, {"companyBannerSpotId", 3003}}},
                              {"window", {{"width", 540}, {"height", 960}}}};

TEST_F(SettingsLog, NumbersOutsideTheirRangeKeepTheDefault) {
    struct Case {
        const char* path;
        nlohmann::json value;
        int expected;  // what the game gets with a code default of -1
        const char* logged;  // part of the log line; "" for none
    };
    // The rejected numbers expect -1 although kBase holds 5, 540 or 960: a bad user value gives
    // the code default, not the base value. For the spot id of -1 the value alone proves nothing,
    // so the log text decides.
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
        const size_t dot = path.find('.');
        nlohmann::json user;
        // Indexing a null JSON value turns it into an object, so "ads.videoSeconds" with 30
        // becomes {"ads": {"videoSeconds": 30}}.
        user[path.substr(0, dot)][path.substr(dot + 1)] = c.value;
        Settings::LoadFromJson(kBase, user, "user.json");
        g_lines.clear();
        EXPECT_EQ(Settings::Int(c.path, -1), c.expected);
        // The second read must give the same value without adding a second log line.
        EXPECT_EQ(Settings::Int(c.path, -1), c.expected);
        if (*c.logged) {
            ASSERT_EQ(g_lines.size(), 1u) << "logged once, however often it is read";
            EXPECT_NE(g_lines[0].find("user.json"), std::string::npos) << g_lines[0];
            EXPECT_NE(g_lines[0].find(c.path), std::string::npos) << g_lines[0];
            EXPECT_NE(g_lines[0].find(c.logged), std::string::npos) << g_lines[0];
            EXPECT_NE(g_lines[0].find("using the default"), std::string::npos) << g_lines[0];
        } else {
            // The message is evaluated just on failure, when g_lines has a first element.
            EXPECT_TRUE(g_lines.empty()) << g_lines[0];
        }
    }
}

TEST_F(SettingsLog, AParentOfTheWrongTypeIsLoggedAndItsFieldsKeepTheirDefaults) {
    Settings::LoadFromJson(kBase, {{"ads", "no"}, {"window", {1, 2}}}, "user.json");
    EXPECT_TRUE(Settings::Bool("ads.videoAvailable", false)) << "the game's own file still holds";
    EXPECT_EQ(Settings::Int("ads.videoSeconds", -1), 5);
    EXPECT_EQ(Settings::Int("window.width", -1), 540);
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_NE(g_lines[0].find("user.json: field ads is not an object"), std::string::npos) << g_lines[0];
    EXPECT_NE(g_lines[1].find("user.json: field window is not an object"), std::string::npos) << g_lines[1];

    g_lines.clear();
    // Here the base settings are at fault, so the line names settings.json even though "user.json"
    // is passed, and 4 is the code default.
    Settings::LoadFromJson({{"ads", 7}}, nlohmann::json::object(), "user.json");
    EXPECT_EQ(Settings::Int("ads.videoSeconds", 4), 4);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("settings.json: field ads is not an object"), std::string::npos) << g_lines[0];
}

}  // namespace
