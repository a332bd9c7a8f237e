// Drawing costs on the headless software renderer: a full portrait frame once its pictures are
// cached, the first rasterisation of a large picture, and cutting its rows into runs.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/RenderDetail.h"
#include "engine/render/SpanBlit.h"

#ifndef GFX_TEST_DATA
// Used when the build sets no GFX_TEST_DATA of its own. The two parts join as adjacent string
// literals, so ESCAPE_SOURCE_DIR has to be a literal too.
#define GFX_TEST_DATA ESCAPE_SOURCE_DIR "/tests/data/gfx"
#endif

namespace {

std::string GfxData(const char* name) { return std::string(GFX_TEST_DATA) + "/" + name; }

// Returns null when the graphics cannot be created. The reason goes to the log here, so callers
// only test the pointer and skip their benchmark.
std::unique_ptr<eng::Graphics> MakeHeadless(int w, int h) {
    eng::GraphicsConfig c;
    c.headless = true;
    c.width = w;
    c.height = h;
    std::string error;
    auto g = eng::Graphics::Create(c, &error);
    if (!g) SDL_Log("bench: no headless graphics: %s", error.c_str());
    return g;
}

// One untimed frame comes first, so the timed frames draw pictures and text that have been drawn
// before. The texture count is read after the loop and reported beside the time.
void BM_RenderFrame1080x1920(benchmark::State& state) {
    auto g = MakeHeadless(1080, 1920);
    if (!g) {
        state.SkipWithError("no headless graphics");
        return;
    }
    const std::string room = GfxData("bench_room.svg"), critter = GfxData("critter.svg"), quad = GfxData("quad.svg");
    auto frame = [&] {
        g->BeginFrame({0.12f, 0.09f, 0.07f, 1});
        g->SetClip(eng::RectF{0, 0, 1080, 1920});
        g->DrawImage(room, {0, 0, 1080, 1920}, 0, {});
        // Twenty pictures in a grid of five columns and four rows, mixed so that a frame has
        // several sizes, four turned pictures, seven at alpha 0.6 and three quads. For i = 12 the
        // size is 120 + 12 * 4 = 168, x is 40 + 2 * 200 = 440, y is 300 + 2 * 380 = 1060, the
        // angle is 180 and the alpha is 0.6.
        for (int i = 0; i < 20; ++i) {
            const float size = 120 + 12 * (i % 8);
            // i / 5 is meant as integer division: it gives the row, 0 to 3, and i % 5 the column.
            const float x = 40 + (i % 5) * 200, y = 300 + (i / 5) * 380;
            const float angle = i % 4 == 0 ? 15.0f * i : 0;
            const eng::Color tint{1, 1, 1, i % 3 == 0 ? 0.6f : 1};
            g->DrawImage(i % 6 == 5 ? quad : critter, {x, y, size, size}, angle, tint);
        }
        // Three texts of different sizes, two of them centred and the first with a line break in
        // it.
        g->DrawText("ふすまのおくに ちいさな はこが ある。\nかぎが かかっている みたいだ。", 44,
                    {0.29f, 0.2f, 0.15f, 1}, eng::TextAlign::Left, {60, 1560, 960, 240}, 0);
        g->DrawText("へやから だっしゅつ", 72, {1, 1, 1, 1}, eng::TextAlign::Center, {0, 140, 1080, 120}, 0);
        g->DrawText("ヒント", 36, {1, 1, 1, 1}, eng::TextAlign::Center, {860, 40, 180, 70}, 0);
        g->SetClip(std::nullopt);
        g->EndFrame();
    };
    frame();  // rasterises and renders everything once
    for (auto _ : state) frame();
    state.counters["textures"] = double(g->CachedTextureCount());
}
BENCHMARK(BM_RenderFrame1080x1920)->Unit(benchmark::kMillisecond);

// One full-screen layer over a cleared 1080x1920 frame, drawn unchanged and changed (alpha, tint,
// rotation, a blended fill), so each changed draw reads against the plain copy of the same picture
// in the same run. "clear" is the frame with nothing on it.
enum class Layer {
    Clear,
    Opaque,
    OpaqueAlpha,
    OpaqueTint,
    OpaqueRotated,
    Fill,
    // From here on the picture is the panel, drawn in the middle 1080x1200 part of the screen.
    Cutout,
    CutoutAlpha,
    CutoutTint,
    CutoutRotated
};

// The layer is chosen at registration, and every variant goes through the same clear, clip and
// EndFrame, so the time of "clear" can be taken off another variant's to leave the layer's own
// cost.
void BM_FullScreenLayer(benchmark::State& state, Layer layer) {
    auto g = MakeHeadless(1080, 1920);
    if (!g) {
        state.SkipWithError("no headless graphics");
        return;
    }
    // bench_room covers every pixel; the panel's rounded corners are transparent, so it is blended.
    const std::string room = GfxData("bench_room.svg"), panel = GfxData("bench_panel.svg");
    // The middle part leaves 360 rows free above and below. It has 1080 * 1200 = 1,296,000 of the
    // screen's 2,073,600 pixels, or 62.5%, so a cutout time does not compare directly with an
    // opaque one.
    const eng::RectF screen{0, 0, 1080, 1920}, middle{0, 360, 1080, 1200};
    auto frame = [&] {
        g->BeginFrame({0.12f, 0.09f, 0.07f, 1});
        g->SetClip(screen);
        // Each case draws one thing at most. A second draw in a case would break the comparison
        // with the plain copy.
        switch (layer) {
            case Layer::Clear: break;
            case Layer::Opaque: g->DrawImage(room, screen, 0, {}); break;
            case Layer::OpaqueAlpha: g->DrawImage(room, screen, 0, {1, 1, 1, 0.5f}); break;
            case Layer::OpaqueTint: g->DrawImage(room, screen, 0, {0.82f, 0.82f, 0.82f, 1}); break;
            case Layer::OpaqueRotated: g->DrawImage(room, screen, 3, {}); break;
            case Layer::Fill: g->FillRect(screen, {0, 0, 0, 0.5f}); break;
            case Layer::Cutout: g->DrawImage(panel, middle, 0, {}); break;
            case Layer::CutoutAlpha: g->DrawImage(panel, middle, 0, {1, 1, 1, 0.5f}); break;
            case Layer::CutoutTint: g->DrawImage(panel, middle, 0, {0.82f, 0.82f, 0.82f, 1}); break;
            case Layer::CutoutRotated: g->DrawImage(panel, middle, 3, {}); break;
        }
        g->SetClip(std::nullopt);
        g->EndFrame();
    };
    frame();  // rasterises once
    for (auto _ : state) frame();
}
// The second argument becomes part of the benchmark's name, as in BM_FullScreenLayer/clear, and is
// what a filter on the command line matches.
BENCHMARK_CAPTURE(BM_FullScreenLayer, clear, Layer::Clear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenLayer, opaque, Layer::Opaque)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenLayer, opaque_alpha, Layer::OpaqueAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenLayer, opaque_tint, Layer::OpaqueTint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenLayer, opaque_rotated, Layer::OpaqueRotated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenLayer, fill_half_black, Layer::Fill)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenLayer, cutout, Layer::Cutout)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenLayer, cutout_alpha, Layer::CutoutAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenLayer, cutout_tint, Layer::CutoutTint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenLayer, cutout_rotated, Layer::CutoutRotated)->Unit(benchmark::kMillisecond);

// Parse, rasterise and upload of a 1080x1200 picture on its first draw.
void BM_FirstDrawSvg1080x1200(benchmark::State& state) {
    // Each iteration makes its own Graphics, because a second draw with the same one would find
    // the picture's texture ready. Making it, beginning the frame and destroying it happen with
    // the clock stopped, so only DrawImage and EndFrame are timed.
    const std::string panel = GfxData("bench_panel.svg");
    for (auto _ : state) {
        state.PauseTiming();
        auto g = MakeHeadless(1080, 1920);
        if (!g) {
            state.SkipWithError("no headless graphics");
            return;
        }
        g->BeginFrame({0, 0, 0, 1});
        state.ResumeTiming();
        g->DrawImage(panel, {0, 360, 1080, 1200}, 0, {});
        g->EndFrame();
        state.PauseTiming();
        // Destroyed while the clock is stopped. Left to the end of the scope, it would go after
        // ResumeTiming and be counted.
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstDrawSvg1080x1200)->Unit(benchmark::kMillisecond);

// The SDL2_image part alone: parse and rasterise, no texture.
void BM_RasteriseSvg1080x1200(benchmark::State& state) {
    const std::string panel = GfxData("bench_panel.svg");
    for (auto _ : state) {
        std::string error;
        // The surface belongs to the caller and is freed in each iteration, so the time includes
        // that release.
        SDL_Surface* s = eng::render::RasteriseSvg(panel, 1080, 1200, &error);
        if (!s) {
            state.SkipWithError(error.c_str());
            return;
        }
        SDL_FreeSurface(s);
    }
}
BENCHMARK(BM_RasteriseSvg1080x1200)->Unit(benchmark::kMillisecond);

// Cutting a 1080x1200 picture's rows into runs, done once when its texture is made.
void BM_SpanTable1080x1200(benchmark::State& state) {
    // The picture is rasterised and converted once before the loop, so only the building of the
    // table is timed.
    std::string error;
    SDL_Surface* s = eng::render::RasteriseSvg(GfxData("bench_panel.svg"), 1080, 1200, &error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The table is built from 32-bit pixels, so the surface is brought to ARGB8888 first. The
    // conversion makes a new surface, which is why the first one can be freed at once.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    size_t bytes = 0;
    for (auto _ : state) {
        // SDL gives the pitch in bytes and the table is given it in pixels, hence the division by
        // 4: a row of 4320 bytes is 1080 pixels.
        const eng::render::SpanTable spans(static_cast<const Uint32*>(argb->pixels), argb->w, argb->h, argb->pitch / 4);
        bytes = spans.Bytes();
        // Keeps the compiler from dropping a table whose result nothing else in the loop uses.
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["table_bytes"] = double(bytes);
    SDL_FreeSurface(argb);
}
BENCHMARK(BM_SpanTable1080x1200)->Unit(benchmark::kMillisecond);

}  // namespace
