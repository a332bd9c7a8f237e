// The game's own timings: start-up to the first rendered frame, a room change's view replacement,
// one frame (update and render), a frame with a running fade and tweens, and the longest frame of
// each kind of view change.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <thread>

#include "engine/anim/Tween.h"
#include "engine/app/App.h"
#include "engine/platform/PrefStore.h"
#include "engine/render/DrawSignature.h"
#include "game/framework/BlackOutController.h"
#include "game/framework/LayoutController.h"
#include "game/gamescreen/GameManager.h"
#include "game/startup/Initializer.h"
#include "game/services/Settings.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

namespace {

struct Game {
    std::unique_ptr<eng::PrefStore> store = eng::MakeMemoryPrefStore();
    std::unique_ptr<eng::App> app;

    // pictureCache: folder of rasterised pictures kept between runs (empty: none); prepare false
    // makes every picture in the frame that first draws it.
    explicit Game(const std::string& scene, const std::string& pictureCache = "", bool prepare = true) {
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
        o.pictureCache = pictureCache;
        app = std::make_unique<eng::App>(o, eng::AppIdentity{});
        std::string error;
        if (!app->Init(nullptr, &error)) std::abort();
        if (!prepare) app->GetWorld().preparing = nullptr;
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
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A tap as a player makes it, on the front-most active object of that name.
    void Tap(const std::string& name) {
        eng::World& w = app->GetWorld();
        eng::Object* target = nullptr;
        for (eng::Object* o : w.FindAll(name))
            if (o->ActiveInHierarchy()) target = o;
        if (!target) std::abort();
        float x = 0, y = 0;
        w.HitCentre(target, &x, &y);
        w.QueuePointerDown(x, y);
        w.QueuePointerUp(x, y);
        Frame();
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

// The drawing of one still frame of the real game (no update), the state held where it is.
enum class Still { Title, Room, RoomFadeHalfway, CloseUp };

void BM_RenderStill(benchmark::State& state, Still still) {
    Game g(still == Still::Title ? "TitleScene" : "GameScene");
    g.Frames(60);  // the opening fade and animations have ended
    if (still == Still::RoomFadeHalfway) {
        BlackOutController::ToBlack([] { BlackOutController::FromBlack(); });
        g.Frames(int(BlackOutController::fadeFrameCount / 2));
    } else if (still == Still::CloseUp) {
        g.Tap("Shoes");
        g.Frames(60);
    }
    g.app->RenderNow();  // pictures rasterised once
    for (auto _ : state) g.app->RenderNow();
    state.counters["fade"] = BlackOutController::Alpha();
}
BENCHMARK_CAPTURE(BM_RenderStill, title, Still::Title)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderStill, room1, Still::Room)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderStill, room1_fade_halfway, Still::RoomFadeHalfway)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderStill, shoes_close_up, Still::CloseUp)->Unit(benchmark::kMillisecond);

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

// Each kind of view change on first visits, every frame updated and drawn; the longest frame of
// each kind in ms, and the median frame of all changes (the fade's own cost, the floor a change's
// frames stand on). Modes: 0 nothing prepared (every picture and text made by the frame that first
// draws it), 1 prepared with an empty picture cache (the first start ever), 2 prepared with the
// cache an earlier start left. Paced: a frame starts every 1/60 s, as in the window, so the
// workers have the fade's real time; unpaced, frames follow each other at once (a stress case:
// the fade then lasts a fraction of its time). made_when_drawn: pictures and texts per run that
// were not ready when first drawn.
struct LongestFrames {
    double room = 0, closeUp = 0, scene = 0;
    std::vector<double> all;
    eng::Graphics::MadeWhenDrawn made;
};

LongestFrames PlayViewChanges(const std::string& cache, bool prepare, bool paced) {
    Game g("GameScene", cache, prepare);
    LongestFrames out;
    GameManager* gm = GameManager::Find();
    eng::Graphics::MadeWhenDrawn before;
    auto frames = [&](double* longest) {
        for (int i = 0; i < 45; ++i) {  // the fade's 31 frames, the views' set-up and a little more
            const auto start = std::chrono::steady_clock::now();
            g.Frame();
            g.app->RenderNow();
            const auto end = std::chrono::steady_clock::now();
            if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            if (!longest) continue;
            const double ms = std::chrono::duration<double, std::milli>(end - start).count();
            *longest = std::max(*longest, ms);
            out.all.push_back(ms);
            gm = GameManager::Find();
        }
    };
    frames(nullptr);  // the game screen's first drawing
    before = g.app->GetGraphics().MadeWhenDrawnCount();
    const char* closeUps[9] = {"", "Shoes", "Dish", "LowShelf", "Armor", "Saucepan", "Glass", "", "Tansu"};
    for (int room = 2; room <= 8; ++room) {
        gm->ChangeRoom(room);
        frames(&out.room);
        if (!*closeUps[room]) continue;
        UserData::isDetail = true;
        gm->ShowDetail(closeUps[room]);
        frames(&out.closeUp);
        gm->HideDetail();
        frames(&out.closeUp);
    }
    // The title, the story and back into the game.
    for (const char* scene : {"TitleScene", "MangaScene", "GameScene"}) {
        LayoutController::ChangeScene(scene);
        frames(&out.scene);
    }
    const eng::Graphics::MadeWhenDrawn after = g.app->GetGraphics().MadeWhenDrawnCount();
    out.made = {after.pictures - before.pictures, after.texts - before.texts};
    return out;
}

void BM_LongestViewChangeFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path cache = fs::temp_directory_path() / ("escape-bench-views-" + std::to_string(getpid()));
    fs::remove_all(cache);
    const int mode = int(state.range(0));
    const bool paced = state.range(1) != 0;
    LongestFrames worst;
    std::vector<double> all;
    double pictures = 0, texts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(cache);
        if (mode == 2) PlayViewChanges(cache.string(), true, paced);  // the earlier start
        state.ResumeTiming();
        const LongestFrames f = PlayViewChanges(mode == 0 ? "" : cache.string(), mode != 0, paced);
        worst.room = std::max(worst.room, f.room);
        worst.closeUp = std::max(worst.closeUp, f.closeUp);
        worst.scene = std::max(worst.scene, f.scene);
        all.insert(all.end(), f.all.begin(), f.all.end());
        pictures += double(f.made.pictures);
        texts += double(f.made.texts);
    }
    std::sort(all.begin(), all.end());
    state.counters["room_to_room_ms"] = worst.room;
    state.counters["close_up_ms"] = worst.closeUp;
    state.counters["scene_change_ms"] = worst.scene;
    state.counters["median_frame_ms"] = all.empty() ? 0 : all[all.size() / 2];
    state.counters["made_when_drawn_pictures"] = benchmark::Counter(pictures, benchmark::Counter::kAvgIterations);
    state.counters["made_when_drawn_texts"] = benchmark::Counter(texts, benchmark::Counter::kAvgIterations);
    fs::remove_all(cache);
}
BENCHMARK(BM_LongestViewChangeFrame)
    ->ArgNames({"mode", "paced"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
