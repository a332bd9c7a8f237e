// The video gate after a lost fight: a video that goes away without paying out, or none at all,
// leads through the notice to the game-over screen; a whole video goes straight on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "game/ads/AdController.h"
#include "game/services/Settings.h"

namespace {

class VideoGate : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        AdController::ResetForTests();
        Settings::LoadFromJson(nlohmann::json::object(), nlohmann::json::object(), "");
        Settings::Load(ESCAPE_CONTENT_DIR, "");
        world->LoadScene("MovieAdBeforeScene");
        Step(3);
        Settle();
    }
    void TearDown() override {
        AdController::ResetForTests();
        GameFixture::TearDown();
    }
};

TEST_F(VideoGate, AVideoClosedBeforeItPaysOutLeadsThroughTheNotice) {
    Tap("ButtonOk");
    ASSERT_TRUE(AdController::Current().video);
    StepSeconds(1.0f);
    // The ad service takes the video away unpaid.
    AdController::ResetForTests();
    world->FindObject("AdVideo")->SetActive(false);
    Step(2);
    EXPECT_EQ(world->SceneName(), "MovieAdBeforeScene");
    ASSERT_TRUE(Active("Popup_NoMovie"));
    Step(20);
    Tap("ButtonClose");
    Settle();
    EXPECT_EQ(world->SceneName(), "GameOverScene");
}

TEST_F(VideoGate, OkIsNotTakenTwiceWhileTheVideoPlays) {
    Tap("ButtonOk");
    StepSeconds(0.5f);
    Tap("ButtonOk");
    EXPECT_FALSE(Active("Popup_NoMovie"));
    // The video runs on from the first OK: it can be closed on time.
    StepSeconds(Settings::Int("ads.videoSeconds", 5) - 0.5f + 0.2f);
    ASSERT_TRUE(Active("AdVideoClose"));
    Tap("AdVideoClose");
    Settle();
    EXPECT_EQ(world->SceneName(), "GameOverScene");
}

}  // namespace
