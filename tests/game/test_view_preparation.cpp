// A view change prepares what the next view shows while the screen fades to black: by its first
// visible frame every picture and text it draws is ready, that frame made none of them. The
// workers are waited for in the black frames, so the outcome does not depend on their speed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/platform/PrefStore.h"
#include "game/framework/BlackOutController.h"
#include "game/framework/LayoutController.h"
#include "game/gamescreen/GameManager.h"
#include "game/screens/StoryPages.h"
#include "game/services/Settings.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/startup/Initializer.h"

namespace {

class ViewPreparation : public ::testing::Test {
protected:
    void Start(const std::string& scene, const std::string& lang, bool prepare, bool tutorialDone = true) {
        UserData::SetStore(store_.get());
        UserData::ResetRuntimeValues();
        UserData::SetFlag("TutorialFinish", tutorialDone);
        Sound::ResetForTests();
        Initializer::isInitialized = false;
        Initializer::languageOption = lang;
        eng::AppOptions o;
        o.headless = true;
        o.content = ESCAPE_CONTENT_DIR;
        o.width = 540;
        o.height = 960;
        app_ = std::make_unique<eng::App>(o, eng::AppIdentity{});
        std::string error;
        ASSERT_TRUE(app_->Init(nullptr, &error)) << error;
        if (!prepare) app_->GetWorld().preparing = nullptr;
        Settings::Load(ESCAPE_CONTENT_DIR, "");
        BootManager::firstScene = scene;
        app_->GetWorld().LoadScene("Boot");
        for (int i = 0; i < 12 && app_->GetWorld().SceneName() != scene; ++i) Frame();
        for (int i = 0; i < 60; ++i) Frame();  // the opening fade and the first drawing are over
    }
    void TearDown() override {
        app_.reset();
        Initializer::languageOption.clear();
        UserData::SetStore(nullptr);
    }
    void Frame() {
        app_->Frame(1.0f / 60.0f);
        store_->Commit();
        app_->RenderNow();
    }
    // Plays the fade started by the change up to its first frame that shows the new view, waiting
    // for the preparation in the black frames when asked; returns what that frame made.
    eng::Graphics::MadeWhenDrawn FirstVisibleFrame(bool waitInBlack) {
        eng::Graphics& g = app_->GetGraphics();
        bool black = false;
        for (int i = 0; i < 40; ++i) {
            if (BlackOutController::Alpha() >= 1) black = true;
            if (black && waitInBlack) g.FinishPreparing();
            const eng::Graphics::MadeWhenDrawn before = g.MadeWhenDrawnCount();
            Frame();
            if (black && BlackOutController::Alpha() < 1) {
                const eng::Graphics::MadeWhenDrawn after = g.MadeWhenDrawnCount();
                return {after.pictures - before.pictures, after.texts - before.texts};
            }
        }
        ADD_FAILURE() << "the fade never showed the new view";
        return {};
    }

    std::unique_ptr<eng::PrefStore> store_ = eng::MakeMemoryPrefStore();
    std::unique_ptr<eng::App> app_;
};

TEST_F(ViewPreparation, ARoomAndACloseUpAreReadyByTheirFirstVisibleFrame) {
    Start("GameScene", "ja", true);
    GameManager::Find()->ChangeRoom(2);  // its arrow differs from the first room's
    eng::Graphics::MadeWhenDrawn made = FirstVisibleFrame(true);
    EXPECT_EQ(made.pictures, 0u);
    EXPECT_EQ(made.texts, 0u);
    EXPECT_EQ(UserData::nowRoomNumber, 2);

    UserData::isDetail = true;
    GameManager::Find()->ShowDetail("Dish");
    made = FirstVisibleFrame(true);
    EXPECT_EQ(made.pictures, 0u);
    EXPECT_EQ(made.texts, 0u);
}

TEST_F(ViewPreparation, WithoutPreparingTheFirstVisibleFrameMakesTheRoom) {
    Start("GameScene", "ja", false);
    GameManager::Find()->ChangeRoom(2);
    EXPECT_GT(FirstVisibleFrame(true).pictures, 0u);
}

// The title's English logo and labels are set as its view is built, so they are what is prepared.
TEST_F(ViewPreparation, AScreenInEnglishIsReadyByItsFirstVisibleFrame) {
    Start("GameScene", "en", true);
    LayoutController::ChangeScene("TitleScene");
    eng::Graphics::MadeWhenDrawn made = FirstVisibleFrame(true);
    EXPECT_EQ(app_->GetWorld().SceneName(), "TitleScene");
    EXPECT_EQ(made.pictures, 0u);
    EXPECT_EQ(made.texts, 0u);

    LayoutController::ChangeScene("MangaScene");
    made = FirstVisibleFrame(true);
    EXPECT_EQ(app_->GetWorld().SceneName(), "MangaScene");
    EXPECT_EQ(made.pictures, 0u);
    EXPECT_EQ(made.texts, 0u);
}

// The tutorial's second page is made while the first is read: the tap that turns to it makes nothing.
TEST_F(ViewPreparation, TheTutorialsSecondPageIsReadyBeforeTheTap) {
    for (const char* lang : {"ja", "en"}) {
        Start("GameScene", lang, true, false);
        eng::World& w = app_->GetWorld();
        eng::Object* button = w.FindObject("ButtonTutorial");
        ASSERT_NE(button, nullptr) << lang;
        app_->GetGraphics().FinishPreparing();
        const eng::Graphics::MadeWhenDrawn before = app_->GetGraphics().MadeWhenDrawnCount();
        float x, y;
        w.HitCentre(button, &x, &y);
        w.QueuePointerDown(x, y);
        w.QueuePointerUp(x, y);
        for (int i = 0; i < 3; ++i) Frame();
        const eng::Graphics::MadeWhenDrawn after = app_->GetGraphics().MadeWhenDrawnCount();
        ASSERT_TRUE(w.FindObject("Tutorial2") && w.FindObject("Tutorial2")->ActiveInHierarchy()) << lang;
        EXPECT_EQ(after.pictures - before.pictures, 0u) << lang;
        EXPECT_EQ(after.texts - before.texts, 0u) << lang;
        TearDown();
    }
}

// Each screen's music is decoded while the screen fades into it, not in its first frame; the
// first screen's from start-up.
TEST_F(ViewPreparation, EachScreensMusicIsDecodedDuringTheFade) {
    const int atStart = Sound::FrameDecodes();
    Start("GameScene", "en", true);
    if (!Sound::OpenDevice()) GTEST_SKIP() << "no sound device";
    EXPECT_TRUE(Sound::BGM.count("game"));
    EXPECT_EQ(Sound::FrameDecodes(), atStart);
    for (const std::string tune : {"Title", "manga", "game"}) {
        const std::string scene = tune == "Title" ? "TitleScene" : tune == "manga" ? "MangaScene" : "GameScene";
        const int before = Sound::FrameDecodes();
        LayoutController::ChangeScene(scene);
        FirstVisibleFrame(true);
        for (int i = 0; i < 3; ++i) Frame();  // the screen's set-up, which starts its music
        EXPECT_EQ(app_->GetWorld().SceneName(), scene);
        EXPECT_TRUE(Sound::BGM.count(tune)) << scene;
        EXPECT_EQ(Sound::FrameDecodes(), before) << scene;
    }
}

// After the escape the story scene shows its ending pages: those are what is prepared for it.
TEST_F(ViewPreparation, TheEndingPagesAreReadyByTheirFirstVisibleFrame) {
    Start("GameScene", "ja", true);
    UserData::SetFlag("GameClear", true);
    LayoutController::ChangeScene("MangaScene");
    const eng::Graphics::MadeWhenDrawn made = FirstVisibleFrame(true);
    EXPECT_EQ(app_->GetWorld().SceneName(), "MangaScene");
    EXPECT_EQ(made.pictures, 0u);
    EXPECT_EQ(made.texts, 0u);
}

// The story holds only the page shown and the next one: the fade into it prepares those two, not
// the pages further on nor the ending, and each turn readies the page after, so that every page
// has its pictures before it slides in, also when turning back. A turn cut short by the next
// still shows the page that slides in.
TEST_F(ViewPreparation, EachStoryPageIsReadyBeforeItSlidesIn) {
    Start("TitleScene", "ja", true);
    LayoutController::ChangeScene("MangaScene");
    eng::Graphics::MadeWhenDrawn made = FirstVisibleFrame(true);
    ASSERT_EQ(app_->GetWorld().SceneName(), "MangaScene");
    EXPECT_EQ(made.pictures, 0u);
    eng::World& world = app_->GetWorld();
    const auto active = [&world](const char* name) {
        const eng::Object* o = world.FindObject(name);
        return o && o->ActiveInHierarchy();
    };
    EXPECT_FALSE(active("Ending"));
    EXPECT_TRUE(active("OpeningPage1"));
    EXPECT_TRUE(active("OpeningPage2"));
    EXPECT_FALSE(active("OpeningPage3"));
    EXPECT_FALSE(active("OpeningPage5"));

    auto* pages = world.FindObject("MangaSceneManager")->GetComponent<MangaSceneManager>();
    ASSERT_NE(pages, nullptr);
    eng::Graphics& g = app_->GetGraphics();
    const eng::Graphics::MadeWhenDrawn before = g.MadeWhenDrawnCount();
    const auto turn = [&](bool next) {
        if (next)
            pages->OnClickButtonNext();
        else
            pages->OnClickButtonReturn();
        for (int i = 0; i < 45; ++i) {  // the strip moves for half a second
            g.FinishPreparing();
            Frame();
        }
    };
    for (int page = 1; page < 5; ++page) {
        turn(true);
        EXPECT_EQ(pages->clickCount, page);
        if (page < 4) EXPECT_TRUE(active(("OpeningPage" + std::to_string(page + 2)).c_str())) << page;
    }
    turn(false);
    turn(false);
    EXPECT_EQ(pages->clickCount, 2);
    EXPECT_EQ(g.MadeWhenDrawnCount().pictures, before.pictures);

    // Two turns in one frame: the second page on slides in although the first turn never ended.
    LayoutController::ChangeScene("MangaScene");
    ASSERT_EQ(FirstVisibleFrame(true).pictures, 0u);
    pages = world.FindObject("MangaSceneManager")->GetComponent<MangaSceneManager>();
    ASSERT_NE(pages, nullptr);
    pages->OnClickButtonNext();
    turn(true);
    EXPECT_EQ(pages->clickCount, 2);
    EXPECT_TRUE(active("OpeningPage3"));
    EXPECT_TRUE(active("OpeningPage4"));
    EXPECT_EQ(g.MadeWhenDrawnCount().pictures, before.pictures);
    EXPECT_FALSE(active("Ending"));
}

}  // namespace
