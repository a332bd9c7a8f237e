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
#include <optional>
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
BENCHMARK_CAPTURE(BM_StartupToFirstRenderedFrame, GameScene, "GameScene")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartupToFirstRenderedFrame, TitleScene, "TitleScene")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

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

// What a frame costs against the same pictures merely copied: every picture and text drawn untinted,
// opaque and upright, and the fills that blend (a fade) left out, as they have no plain copy.
class UnchangedGraphics final : public eng::Graphics {
public:
    explicit UnchangedGraphics(eng::Graphics& target) : target_(target) {}
    int OutputWidth() const override { return target_.OutputWidth(); }
    int OutputHeight() const override { return target_.OutputHeight(); }
    void Resize(int width, int height) override { target_.Resize(width, height); }
    void BeginFrame(eng::Color clear) override { target_.BeginFrame(clear); }
    void EndFrame() override { target_.EndFrame(); }
    void SetClip(std::optional<eng::RectF> clip) override { target_.SetClip(clip); }
    void DrawImage(const std::string& svgFile, const eng::RectF& dst, float, eng::Color, bool, bool) override {
        target_.DrawImage(svgFile, dst, 0, {}, false, false);
    }
    void DrawImageSliced(const std::string& svgFile, const eng::RectF& dst, const eng::Insets& slices,
                         float cornerScale, eng::Color) override {
        target_.DrawImageSliced(svgFile, dst, slices, cornerScale, {});
    }
    void FillRect(const eng::RectF& dst, eng::Color color) override {
        if (color.a >= 1) target_.FillRect(dst, color);
    }
    eng::PixelBox OpaqueCover(const std::string& svgFile, const eng::RectF& dst, float, eng::Color, bool,
                              bool) override {
        return target_.OpaqueCover(svgFile, dst, 0, {}, false, false);
    }
    void DrawTextBox(const std::string& utf8, const eng::TextBox& box, float scale, eng::Color, const eng::RectF& dst,
                     float) override {
        target_.DrawTextBox(utf8, box, scale, {}, dst, 0);
    }
    bool SavePng(const std::string& file) override { return target_.SavePng(file); }
    size_t CachedTextureCount() const override { return target_.CachedTextureCount(); }

private:
    eng::Graphics& target_;
};

// One still frame of the real game, drawn (no update) with the state held where it is: every room,
// every close-up, the title, a story page, a popup, the fade halfway and the turning shine. Each
// iteration draws the frame as the game does (the time reported) and with its pictures unchanged
// (unchanged_ms); x_unchanged is the one over the other.
struct Still {
    const char* name;
    const char* scene;
    int room = 0;                   // GameScene: the room shown
    const char* closeUp = nullptr;  // shown over the room
    enum Extra { None, FadeHalfway, Popup, Shine } extra = None;
};

void BM_RenderStill(benchmark::State& state, Still still) {
    Game g(still.scene);
    if (still.extra == Still::Shine) UserData::SetFlag("UseItemBall", true);  // the god and his shine appear
    g.Frames(60);  // the opening fade and animations have ended
    if (GameManager* gm = GameManager::Find(); gm && still.room > 1) {
        gm->ChangeRoom(still.room);
        g.Frames(60);
    }
    if (GameManager* gm = GameManager::Find(); gm && still.closeUp) {
        UserData::isDetail = true;
        gm->ShowDetail(still.closeUp);
        g.Frames(60);
    }
    if (still.extra == Still::FadeHalfway) {
        BlackOutController::ToBlack([] { BlackOutController::FromBlack(); });
        g.Frames(int(BlackOutController::fadeFrameCount / 2));
    } else if (GameManager* gm = GameManager::Find(); gm && still.extra == Still::Popup) {
        gm->GetItem(1, true);
        g.Frames(60);
    } else if (still.extra == Still::Shine) {
        g.Frames(90);  // turned part of the way round
    }
    eng::World& w = g.app->GetWorld();
    eng::Graphics& graphics = g.app->GetGraphics();
    UnchangedGraphics unchanged(graphics);
    g.app->RenderNow();  // pictures rasterised once
    w.Render(unchanged, g.app->Mapping());
    double drawnMs = 0, unchangedMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        w.Render(graphics, g.app->Mapping());
        auto middle = std::chrono::steady_clock::now();
        w.Render(unchanged, g.app->Mapping());
        auto end = std::chrono::steady_clock::now();
        const double drawn = std::chrono::duration<double>(middle - start).count();
        drawnMs += drawn * 1e3;
        unchangedMs += std::chrono::duration<double, std::milli>(end - middle).count();
        state.SetIterationTime(drawn);
    }
    state.counters["unchanged_ms"] = benchmark::Counter(unchangedMs, benchmark::Counter::kAvgIterations);
    state.counters["x_unchanged"] = unchangedMs > 0 ? drawnMs / unchangedMs : 0;
    state.counters["fade"] = BlackOutController::Alpha();
}

const Still kStills[] = {
    {"title", "TitleScene"},
    {"story_page", "MangaScene"},
    {"room1", "GameScene", 1},
    {"room2", "GameScene", 2},
    {"room3", "GameScene", 3},
    {"room4", "GameScene", 4},
    {"room5", "GameScene", 5},
    {"room6", "GameScene", 6},
    {"room7", "GameScene", 7},
    {"room8", "GameScene", 8},
    {"room1_fade_halfway", "GameScene", 1, nullptr, Still::FadeHalfway},
    {"room1_popup", "GameScene", 1, nullptr, Still::Popup},
    {"room6_turning_shine", "GameScene", 6, nullptr, Still::Shine},
    {"shoes_close_up", "GameScene", 1, "Shoes"},
    {"brush_set_close_up", "GameScene", 2, "BrushSet"},
    {"dish_close_up", "GameScene", 2, "Dish"},
    {"doll_close_up", "GameScene", 2, "Doll"},
    {"floor_close_up", "GameScene", 2, "Floor"},
    {"hanging_scroll_close_up", "GameScene", 2, "HangingScroll"},
    {"window_bottom_close_up", "GameScene", 2, "WindowBottom"},
    {"window_bottom_quest_close_up", "GameScene", 2, "WindowBottomQuest"},
    {"low_shelf_close_up", "GameScene", 3, "LowShelf"},
    {"otedama_close_up", "GameScene", 3, "Otedama"},
    {"shelf_button_quest_close_up", "GameScene", 3, "ShelfButtonQuest"},
    {"wall_hole_close_up", "GameScene", 3, "WallHole"},
    {"armor_close_up", "GameScene", 4, "Armor"},
    {"armor_shine_close_up", "GameScene", 4, "ArmorShine"},
    {"door_quest_close_up", "GameScene", 4, "DoorQuest"},
    {"fireplace_close_up", "GameScene", 4, "Fireplace"},
    {"shelf_door_quest_close_up", "GameScene", 4, "ShelfDoorQuest"},
    {"wood_box_quest_close_up", "GameScene", 4, "WoodBoxQuest"},
    {"saucepan_close_up", "GameScene", 5, "Saucepan"},
    {"tool_box_close_up", "GameScene", 5, "ToolBox"},
    {"glass_close_up", "GameScene", 6, "Glass"},
    {"temple_close_up", "GameScene", 6, "Temple"},
    {"mouse_box_close_up", "GameScene", 8, "MouseBox"},
    {"shouji_close_up", "GameScene", 8, "Shouji"},
    {"tansu_close_up", "GameScene", 8, "Tansu"},
};

[[maybe_unused]] const bool kStillsRegistered = [] {
    for (const Still& still : kStills)
        benchmark::RegisterBenchmark((std::string("BM_RenderStill/") + still.name).c_str(), BM_RenderStill, still)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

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
                seq.Append(eng::Tween::LocalMove(m, {100, 50, 0}, 0.25f))
                    .Append(eng::Tween::Scale(m, {2, 2, 1}, 0.25f));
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
