// Banners per screen, interstitial counters, settings and links, the title and story page rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "game/ads/AdController.h"
#include "game/ads/URL.h"
#include "game/services/Settings.h"
#include "game/screens/StoryPages.h"
#include "game/screens/TitleManager.h"

namespace {

class Screens : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        Settings::LoadFromJson(nlohmann::json::object(), nlohmann::json::object(), "");
        Settings::Load(ESCAPE_CONTENT_DIR, "");
        Step();
    }
    void Enter(const std::string& scene) { EnterScene(scene); }
};

TEST_F(Screens, BannersPerScreen) {
    struct Case {
        const char* scene;
        bool bottom, top, company;
    } cases[] = {{"TitleScene", false, false, true},
                 {"MangaScene", false, false, false},
                 {"GameScene", true, true, false},
                 {"ClearScene", false, false, true}};
    UserData::SetFlag("TutorialFinish", true);
    // All hidden after creation.
    EXPECT_FALSE(AdController::Current().bottom || AdController::Current().top || AdController::Current().company ||
                 AdController::Current().rectangle);
    for (auto& c : cases) {
        Enter(c.scene);
        EXPECT_EQ(AdController::Current().bottom, c.bottom) << c.scene;
        EXPECT_EQ(AdController::Current().top, c.top) << c.scene;
        EXPECT_EQ(AdController::Current().company, c.company) << c.scene;
        EXPECT_FALSE(AdController::Current().rectangle) << c.scene;
        EXPECT_EQ(Active("AdBannerBottom"), c.bottom) << c.scene;
        EXPECT_EQ(Active("AdCompanyBanner"), c.company) << c.scene;
    }
}

TEST_F(Screens, ThirdReturnFromTheBackgroundShowsAnInterstitialOnTheGameScreen) {
    EnterGame();
    int before = AdController::Current().interstitialsShown;
    for (int i = 0; i < 2; ++i) {
        AdController::OnApplicationPause(true);
        AdController::OnApplicationPause(false);
        Step();
    }
    EXPECT_EQ(UserData::GetInt("PausedCount"), 2);
    EXPECT_EQ(AdController::Current().interstitialsShown, before);
    EXPECT_FALSE(UserData::GetFlag("pause"));
    AdController::OnApplicationPause(true);
    AdController::OnApplicationPause(false);
    Step();
    EXPECT_EQ(AdController::Current().interstitialsShown, before + 1);
    EXPECT_EQ(UserData::GetInt("PausedCount"), 0);
    EXPECT_TRUE(Active("AdInterstitial"));
    Tap("AdClose");
    EXPECT_FALSE(Active("AdInterstitial"));
}

TEST_F(Screens, TwetterSkipsOneReturn) {
    UserData::SetFlag("Twetter", true);
    AdController::OnApplicationPause(true);
    AdController::OnApplicationPause(false);
    EXPECT_FALSE(UserData::GetFlag("Twetter"));
    EXPECT_EQ(UserData::GetInt("PausedCount"), 0);
    AdController::OnApplicationPause(false);
    EXPECT_EQ(UserData::GetInt("PausedCount"), 1);
}

TEST_F(Screens, RewardedVideoPaysOutOnlyWhenItHasRun) {
    UserData::SetInt("showHintCount", 2);
    AdController::ShowMovieAd();
    Step();
    EXPECT_TRUE(Active("AdVideo"));
    EXPECT_FALSE(Active("AdVideoClose"));
    StepSeconds(Settings::Int("ads.videoSeconds", 5) + 0.2f);
    ASSERT_TRUE(Active("AdVideoClose"));
    Tap("AdVideoClose");
    EXPECT_TRUE(AdController::watchMovie);
    EXPECT_EQ(UserData::GetInt("showHintCount"), 0);
    EXPECT_FALSE(Active("AdVideo"));
}

// The stand-in video shows its whole length and an empty bar when it appears, and the count and
// the bar follow the time it has played; a long frame (pictures made on the spot, a busy machine)
// does not skip the video ahead of what the player saw.
TEST_F(Screens, TheVideoCardStartsEmptyAtItsFullLengthAndFillsAsItPlays) {
    const int length = Settings::Int("ads.videoSeconds", 5);
    ASSERT_EQ(length, 5) << "the cases below are for the five-second video";
    auto count = [&] { return world->FindObject("AdVideoCount")->GetComponent<eng::Text>()->text; };
    auto filled = [&] {
        const float track = world->FindObject("AdVideoBar")->GetComponent<eng::ColorRect>()->width;
        return world->FindObject("AdVideoBarFill")->GetComponent<eng::ColorRect>()->width / track;
    };
    AdController::ShowMovieAd();
    EXPECT_EQ(count(), "5");
    EXPECT_FLOAT_EQ(filled(), 0);
    Step();  // the first frame that draws the card
    EXPECT_EQ(count(), "5");
    EXPECT_LT(filled(), 0.01f);
    struct Case {
        float until;  // seconds played
        const char* count;
    };
    float played = 1.0f / 60;
    for (const Case& c : {Case{0.5f, "5"}, Case{1.5f, "4"}, Case{2.5f, "3"}, Case{4.9f, "1"}}) {
        SCOPED_TRACE(c.until);
        StepSeconds(c.until - played);
        played = c.until;
        EXPECT_EQ(count(), c.count);
        EXPECT_NEAR(filled(), c.until / length, 0.02f);
    }
    {  // closed early, by the video's own close
        float x, y;
        world->HitCentre(world->FindObject("AdVideo")->FindDeep("AdClose"), &x, &y);
        world->QueuePointerDown(x, y);
        world->QueuePointerUp(x, y);
        Step();
        ASSERT_FALSE(Active("AdVideo"));
    }

    // Ten frames of a quarter of a second each: the video plays on from where the player saw it.
    AdController::ShowMovieAd();
    for (int i = 0; i < 10; ++i) world->Step(0.25f);
    EXPECT_EQ(count(), "5");
    EXPECT_LT(filled(), 0.1f);
    EXPECT_FALSE(Active("AdVideoClose"));
}

TEST_F(Screens, StoryPagesCountAndTheReturnButton) {
    Enter("MangaScene");
    auto* m = world->FindObject("MangaSceneManager")->GetComponent<MangaSceneManager>();
    EXPECT_EQ(m->status, "Opening");
    m->OnClickButtonReturn();  // first page: only the click sound
    EXPECT_EQ(m->clickCount, 0);
    for (int i = 1; i <= 4; ++i) {
        m->OnClickButtonNext();
        EXPECT_EQ(m->clickCount, i);
        EXPECT_FLOAT_EQ(m->movePosition, -1000.0f * i);
        EXPECT_TRUE(Active("ButtonReturn"));
    }
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(world->FindObject("Opening")->position.x, -4000.0f);
    m->OnClickButtonNext();
    Settle();
    EXPECT_EQ(world->SceneName(), "GameScene");

    UserData::SetFlag("GameClear", true);
    Enter("MangaScene");
    m = world->FindObject("MangaSceneManager")->GetComponent<MangaSceneManager>();
    EXPECT_EQ(m->status, "Ending");
    EXPECT_FALSE(Active("Opening"));
    m->OnClickButtonNext();
    m->OnClickButtonReturn();
    EXPECT_EQ(m->clickCount, 0);
    EXPECT_FALSE(Active("ButtonReturn"));
    m->OnClickButtonNext();
    m->OnClickButtonNext();
    Settle();
    EXPECT_EQ(world->SceneName(), "ClearScene");
}

TEST_F(Screens, TitleLogoIsLetteredInTheTextsLanguageAndDropsInFromItsFirstFrame) {
    for (const char* language : {"Japanese", "English"}) {
        Initializer::language = language;
        world->LoadScene("TitleScene");
        Step();  // the scene is built at the end of this frame, before it is drawn
        eng::Object* logo = world->FindObject("Logo");
        ASSERT_NE(logo, nullptr);
        EXPECT_FLOAT_EQ(logo->position.y, 1150) << "the first frame drawn is the clip's first pose";
        // The sign drops onto a cat that sits on the roof from the first frame.
        eng::Object* cat = world->FindObject("TitleCat");
        ASSERT_TRUE(cat && cat->ActiveInHierarchy());
        EXPECT_FLOAT_EQ(cat->scale.x, 1);
        EXPECT_FLOAT_EQ(cat->scale.y, 1);
        float catX, catY;
        world->WorldTransform(cat).Apply(0, 0, &catX, &catY);
        StepSeconds(0.3f);
        float midX, midY;
        world->WorldTransform(cat).Apply(0, 0, &midX, &midY);
        EXPECT_FLOAT_EQ(midY, catY) << "the cat stays put while the sign falls";
        auto* s = world->FindObject("TitleLogo")->GetComponent<eng::Sprite>();
        ASSERT_TRUE(s && s->asset);
        EXPECT_EQ(s->asset->file.find("Overseas") != std::string::npos, std::string(language) == "English") << language;
        StepSeconds(1.2f);
        EXPECT_FLOAT_EQ(logo->position.y, 590);
    }
}

TEST_F(Screens, TitleSetUpCountsAPlayAndClearsTheRoomKeepers) {
    UserData::SetFlag("IsHint", true);
    UserData::SetFlag("GameOverContinue", true);
    Enter("TitleScene");
    EXPECT_EQ(UserData::GetPlayCount(), 1);
    EXPECT_FALSE(UserData::GetFlag("IsHint"));
    EXPECT_FALSE(UserData::GetFlag("GameOverContinue"));
    Enter("TitleScene");
    EXPECT_EQ(UserData::GetPlayCount(), 2);
}

// A continue popup made outside a world (as the content checker makes one) or left open when its
// world went away must not keep the title's buttons shut in the next world.
TEST_F(Screens, OnlyAContinuePopupOnScreenKeepsTheTitleButtonsShut) {
    auto built = eng::Resources::CreateComponent("ContinueController", nlohmann::json::object());
    ASSERT_TRUE(built);
    built.reset();
    UserData::SetFlag("GameStart", true);
    Enter("TitleScene");
    EXPECT_FALSE(ContinueController::IsOpen());
    Tap("ButtonStart");
    Settle();
    ASSERT_TRUE(ContinueController::IsOpen());
    world.reset();
    EXPECT_FALSE(ContinueController::IsOpen());

    world = std::make_unique<eng::World>(resources.get());
    Startup::CreateKeptObjects(*world);
    Enter("TitleScene");
    Tap("ButtonContinue");
    Settle();
    EXPECT_EQ(world->SceneName(), "GameScene");
}

// The logo landing while the title fades out after a tap on continue opens nothing: the company
// card once opened over the game screen.
TEST_F(Screens, TheLogoLandingAfterContinueOpensNoCardOverTheGame) {
    UserData::SetFlag("GameStart", true);
    world->LoadScene("TitleScene");
    Step(3);
    StepSeconds(0.4f);  // past the first-tap wait, before the logo lands
    LogoAnimationController* landing = nullptr;
    std::function<void(eng::Object*)> find = [&](eng::Object* o) {
        if (auto* c = o->GetComponent<LogoAnimationController>()) landing = c;
        for (auto& ch : o->Children()) find(ch.get());
    };
    for (auto& r : world->Roots()) find(r.get());
    ASSERT_NE(landing, nullptr);
    Tap("ButtonContinue");
    landing->EndAnimation();
    Settle();
    EXPECT_EQ(world->SceneName(), "GameScene");
    EXPECT_FALSE(AdController::Current().companySpot);
}

TEST(SettingsAndLinks, WrongTypesKeepDefaultsAndOnlyHttpsOpens) {
    nlohmann::json base = {{"links", {{"twitter", "https://example.org/a"}, {"platform", "Android"}}},
                           {"ads", {{"videoSeconds", 5}}}};
    nlohmann::json user = {{"ads", {{"videoSeconds", "ten"}}}, {"links", {{"twitter", "javascript:alert(1)"}}}};
    Settings::LoadFromJson(base, user, "user.json");
    EXPECT_EQ(Settings::Int("ads.videoSeconds", 3), 3);  // wrong type in the user file: the default
    EXPECT_EQ(Settings::String("links.platform", ""), "Android");
    EXPECT_FALSE(URL::Open(URL::GetTwitterURL()));
    struct Case {
        const char* link;
        bool ok;
    } cases[] = {{"https://play.google.com/store/apps/details?id=x", true},
                 {"http://example.org", false},
                 {"file:///etc/passwd", false},
                 {"https://", false},
                 {"https://a b", false},
                 {"", false}};
    for (auto& c : cases) EXPECT_EQ(URL::IsAllowed(c.link), c.ok) << c.link;

    Settings::LoadFromJson(base, {{"links", {{"platform", "iOS"}}}}, "user.json");
    EXPECT_EQ(URL::platformMode(), PlatformMode::iOS);

    // A settings file that cannot be read: the defaults.
    Settings::Load("/nonexistent-folder", "/nonexistent-folder/user.json");
    EXPECT_EQ(Settings::Int("ads.videoSeconds", 4), 4);
}

TEST(SettingsAndLinks, StoreLinksFollowThePlatform) {
    Settings::Load(ESCAPE_CONTENT_DIR, "");
    EXPECT_EQ(URL::platformMode(), PlatformMode::Android);
    EXPECT_NE(URL::GetStoreURL().find("play.google.com"), std::string::npos);
    EXPECT_NE(URL::OtherAppURL().find("play.google.com"), std::string::npos);
    EXPECT_NE(URL::SiblingAppURL(15).find("play.google.com"), std::string::npos);
    EXPECT_TRUE(URL::IsAllowed(URL::PrivacyPolicyURL()));
    EXPECT_NE(URL::GetTwitterURL().find("lang=ja"), std::string::npos);
}

}  // namespace

namespace {
TEST_F(Screens, APendingRewardLetsTheGatePassAndContinueKeepsTheRoom) {
    UserData::nowRoomNumber = 7;
    AdController::watchMovie = true;  // left over from an earlier video
    Enter("MovieAdBeforeScene");
    Settle();
    EXPECT_EQ(world->SceneName(), "GameOverScene");
    EXPECT_FALSE(AdController::watchMovie);
    EXPECT_EQ(UserData::GetInt("PausedCount"), -1);  // nothing balanced it: below 0 is allowed
    UserData::SetFlag("TutorialFinish", true);
    Tap("ButtonContinue");
    Settle();
    EXPECT_EQ(world->SceneName(), "GameScene");
    EXPECT_EQ(UserData::nowRoomNumber, 7);
    EXPECT_FALSE(UserData::GetFlag("GameOverContinue"));
}
}  // namespace

#include "game/ads/Share.h"
#include "game/services/Sound.h"

namespace {
// A tap on a banner takes the player to the advertiser and back, as on a phone: the click takes one
// off "PausedCount", the return adds it again, and the game screen sees the return.
TEST_F(Screens, ABannerTapIsAVisitToTheAdvertiser) {
    EnterGame();
    for (const char* banner : {"AdBannerBottom", "AdBannerTop"}) {
        UserData::SetInt("PausedCount", 1);
        Tap(banner);
        EXPECT_EQ(UserData::GetInt("PausedCount"), 1) << banner;
        Step();
        EXPECT_FALSE(UserData::GetFlag("pause")) << banner;  // the game screen took the return
    }
    // A visit that is the third return shows the interstitial the return rule asks for.
    int before = AdController::Current().interstitialsShown;
    UserData::SetInt("PausedCount", 3);
    Tap("AdBannerBottom");
    Step();
    EXPECT_EQ(AdController::Current().interstitialsShown, before + 1);
    EXPECT_EQ(UserData::GetInt("PausedCount"), 0);
}

// The video's close control is there from the start: closing early pays nothing, restarts the music
// and leaves the gate in place; a whole video afterwards still lets the player through.
TEST_F(Screens, AVideoClosedEarlyPaysNothingAndTheGateStays) {
    UserData::nowRoomNumber = 7;
    Enter("MovieAdBeforeScene");
    UserData::SetInt("showHintCount", 2);
    Tap("ButtonOk");
    Step();
    ASSERT_TRUE(Active("AdVideo"));
    EXPECT_TRUE(Active("AdClose"));
    EXPECT_FALSE(Active("AdVideoClose"));
    StepSeconds(2);
    Sound::TakeStartedClips();
    Tap("AdClose");
    EXPECT_FALSE(Active("AdVideo"));
    EXPECT_FALSE(AdController::watchMovie);
    EXPECT_EQ(UserData::GetInt("showHintCount"), 2);  // no reward: the counts stay
    auto clips = Sound::TakeStartedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "game"), clips.end());
    Settle();
    StepSeconds(6);
    EXPECT_EQ(world->SceneName(), "MovieAdBeforeScene");

    Tap("ButtonOk");
    StepSeconds(Settings::Int("ads.videoSeconds", 5) + 0.1f);
    EXPECT_FALSE(Active("AdClose"));  // the reward's close has taken its place
    Tap("AdVideoClose");
    Settle();
    EXPECT_EQ(world->SceneName(), "GameOverScene");
}

TEST(SettingsAndLinks, ShareUsesTheLinkOnTheShareObject) {
    Settings::Load(ESCAPE_CONTENT_DIR, "");
    struct Case {
        const char* link;
        std::string shared;
    } cases[] = {{"https://example.org/escape", "https://example.org/escape"},
                 {"", URL::GetStoreURL()},
                 {"javascript:alert(1)", URL::GetStoreURL()}};
    for (auto& c : cases) EXPECT_EQ(ShareComponent("t", "t", c.link).Link(), c.shared) << c.link;
}
}  // namespace
