// The game's own timings: start-up to the first rendered frame, a room change's view replacement,
// one frame (update and render), and a frame with a running fade and tweens.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/anim/Tween.h"
#include "engine/app/App.h"
#include "engine/app/DrawSignature.h"
#include "engine/platform/PrefStore.h"
#include "game/framework/BlackOutController.h"
#include "game/gamescreen/GameManager.h"
#include "game/startup/Initializer.h"
#include "game/services/Settings.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

namespace {

struct Game {
    std::unique_ptr<eng::PrefStore> store = eng::MakeMemoryPrefStore();
    std::unique_ptr<eng::App> app;

    explicit Game(const std::string& scene) {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS | SDL_INIT_AUDIO);
        UserData::SetStore(store.get());
        UserData::ResetRuntimeValues();
        UserData::SetFlag("TutorialFinish", true);
        Sound::ResetForTests();
        Initializer::isInitialized = false;
        eng::AppOptions o;
        o.headless = true;
        o.content = ESCAPE_CONTENT_DIR;
        app = std::make_unique<eng::App>(o, eng::AppIdentity{});
        std::string error;
        if (!app->Init(nullptr, &error)) std::abort();
        Settings::Load(ESCAPE_CONTENT_DIR, "");
        BootManager::firstScene = scene;
        app->GetWorld().LoadScene("Boot");
        for (int i = 0; i < 12 && app->GetWorld().SceneName() != scene; ++i) Frame();
        Frame();  // the scene's set-up
        Frame();
    }
    ~Game() {
        app.reset();
        UserData::SetStore(nullptr);
    }
    void Frame() {
        app->Frame(1.0f / 60.0f);
        store->Commit();
    }
};

void BM_StartupToFirstRenderedFrame(benchmark::State& state, const char* scene) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Game g(scene);
        g.app->RenderNow();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK_CAPTURE(BM_StartupToFirstRenderedFrame, GameScene, "GameScene")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_StartupToFirstRenderedFrame, TitleScene, "TitleScene")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RoomViewReplacement(benchmark::State& state) {
    Game g("GameScene");
    GameManager* gm = GameManager::Find();
    eng::World& w = g.app->GetWorld();
    int room = 1;
    for (auto _ : state) {
        room = room % 8 + 1;
        w.DestroyChildren(gm->room.Get());
        UserData::nowRoomNumber = room;
        gm->SetRoom();
        g.Frame();  // end-of-frame destroy and the new view's set-up
        g.Frame();
    }
}
BENCHMARK(BM_RoomViewReplacement)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndRender(benchmark::State& state) {
    Game g("GameScene");
    g.app->RenderNow();  // pictures rasterised once
    for (auto _ : state) {
        g.Frame();
        g.app->RenderNow();
    }
}
BENCHMARK(BM_FrameUpdateAndRender)->Unit(benchmark::kMillisecond);

void BM_FrameWithFadeAndTweens(benchmark::State& state) {
    Game g("GameScene");
    eng::World& w = g.app->GetWorld();
    g.app->RenderNow();
    std::vector<eng::Object*> movers;
    for (int i = 0; i < 20; ++i) movers.push_back(w.CreateObject("Mover" + std::to_string(i)));
    int n = 0;
    for (auto _ : state) {
        if (!BlackOutController::isBlackOuting) BlackOutController::ToBlack([] { BlackOutController::FromBlack(); });
        if (n++ % 30 == 0) {
            for (auto* m : movers) {
                auto seq = eng::Sequence::Create(m);
                seq.Append(eng::Tween::LocalMove(m, {100, 50, 0}, 0.25f)).Append(eng::Tween::Scale(m, {2, 2, 1}, 0.25f));
            }
        }
        g.Frame();
        g.app->RenderNow();
    }
}
BENCHMARK(BM_FrameWithFadeAndTweens)->Unit(benchmark::kMillisecond);

// What the window pays for a frame it does not draw: the idle query and the signature of the draw
// list, which it compares with what it shows (a full draw: BM_FrameUpdateAndRender).
void BM_StillScreenCheck(benchmark::State& state) {
    Game g("GameScene");
    eng::World& w = g.app->GetWorld();
    eng::DrawSignature signature;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.IdleSeconds());
        w.Render(signature, g.app->Mapping());
        benchmark::DoNotOptimize(signature.Value());
    }
}
BENCHMARK(BM_StillScreenCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
