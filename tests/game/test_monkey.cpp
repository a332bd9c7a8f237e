// Random taps from the title on, and from saved states along the story on every screen of the game:
// the game never crashes, never stays black, keeps its bag and close-ups consistent and never leaves
// the player where no tap leads on. scripts/monkey.sh runs the long campaign under the sanitizers.
#include <gtest/gtest-spi.h>

#include "Monkey.h"

namespace {

using Monkey = MonkeyFixture;

MonkeyStart StartNamed(const std::string& name) {
    for (const MonkeyStart& s : MonkeyStarts(ESCAPE_CONTENT_DIR, 0))
        if (s.name == name) return s;
    ADD_FAILURE() << "no start " << name;
    return {};
}

TEST_F(Monkey, RandomTapsNeverLeaveTheGameStuck) {
    Settings::Load(ESCAPE_CONTENT_DIR, "");
    RunEpisode(0, StartNamed("the title, first start"), false, 1500);
    // The taps got somewhere: through the opening pages into the game.
    EXPECT_TRUE(totals.screens.count("MangaScene opening"));
    EXPECT_TRUE(totals.screens.count("Room1"));
}

// Each check catches what it is there for: a screen held black, a blank screen, a second close-up,
// bag counters that disagree with the slots, and a screen where every tap lands on one covering
// object that does nothing (as the hint page under the rectangle advert once did).
TEST_F(Monkey, EachCheckCatchesItsFault) {
    Settings::Load(ESCAPE_CONTENT_DIR, "");
    struct Case {
        const char* fault;
        std::function<void(MonkeyFixture&)> make;
        std::function<void(MonkeyFixture&)> check;
    };
    auto frames = [](MonkeyFixture& m) { m.Frames(60); };
    const Case cases[] = {
        {"the screen stayed black", [](MonkeyFixture&) { BlackOutController::DirectBlack(); }, frames},
        {"nothing but the fade was drawn",
         [](MonkeyFixture& m) {
             for (auto& r : m.world->Roots()) r->SetActive(false);
         },
         frames},
        {"2 close-ups are open",
         [](MonkeyFixture& m) {
             for (eng::Object* layer : {GameManager::Find()->detail.Get(), GameManager::Find()->detail2.Get()})
                 m.world->Instantiate("Prefabs/Room1/Detail_Shoes", layer);
         },
         [](MonkeyFixture& m) { m.CheckState(); }},
        {"ItemCount is 5 for 2 items", [](MonkeyFixture&) { UserData::SetInt("ItemCount", 5); },
         [](MonkeyFixture& m) { m.CheckState(); }},
        {"dead end: no tap changes the screen, the view or the saved state; taps land on: Cover",
         [](MonkeyFixture& m) {
             eng::Object* cover = m.world->CreateObject("Cover");
             cover->sortOrder = 950;
             auto* hit = cover->AddComponent<eng::HitArea>();
             hit->width = 2000, hit->height = 3000;
         },
         [](MonkeyFixture& m) { m.ExpectSomeTapLeadsOn(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ForgetFailure();
        RunEpisode(0, StartNamed("the garden open, room 1"), false, 0);
        ASSERT_FALSE(Failed());
        c.make(*this);
        EXPECT_NONFATAL_FAILURE(c.check(*this), c.fault);
    }
    ForgetFailure();
}

// Every screen the campaign must reach: the scenes, both story pages, the tutorial, each room and
// each close-up of the built content.
std::set<std::string> EveryScreen() {
    std::set<std::string> s = {"TitleScene", "MangaScene opening", "MangaScene ending", "Popup_Tutorial1",
                               "HintScene",  "MovieAdBeforeScene", "GameOverScene",     "ClearScene"};
    for (int room = 1; room <= 8; ++room) s.insert("Room" + std::to_string(room));
    for (auto& [room, closeUp] : CloseUps(ESCAPE_CONTENT_DIR)) s.insert("Detail_" + closeUp);
    return s;
}

// A few thousand taps here; MONKEY_TAPS=1000000 in the long run.
TEST_F(Monkey, RandomTapsFromEverySavedStateAlongTheStory) {
    config = MonkeyConfig::FromEnvironment(6000);
    RunCampaign();
    std::printf("%s\n", Summary().c_str());
    if (Failed() || config.onlyEpisode >= 0) return;
    for (const std::string& screen : EveryScreen())
        EXPECT_TRUE(totals.screens.count(screen)) << screen << " was never reached";
}

}  // namespace
