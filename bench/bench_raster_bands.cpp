// A story page made whole (SDL2_image, the desktop's way) against the same page made in bands (the
// web page's way, where a frame has about 8 ms for it), and a cached page read back whole and in
// bands. What the bands cost beyond the whole picture is the shapes flattened again for each band.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/render/RasterCache.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/SvgBands.h"

namespace {

using namespace eng::render;

const std::string& Page() {
    static const std::string page = std::string(ESCAPE_SOURCE_DIR) + "/content/Images/Story_Texture/Ending2.svg";
    return page;
}

void BM_StoryPageWhole(benchmark::State& state) {
    for (auto _ : state) {
        RasterResult r = LoadRaster(Page(), 1000, 1400, nullptr, false);
        if (!r.surface) return state.SkipWithError(r.error.c_str());
        SDL_FreeSurface(r.surface);
    }
}
BENCHMARK(BM_StoryPageWhole)->Unit(benchmark::kMillisecond);

// Bands of state.range(0) rows.
void BM_StoryPageInBands(benchmark::State& state) {
    std::ifstream in(Page(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int bands = 0;
    for (auto _ : state) {
        std::string error;
        auto b = SvgBands::Parse(text, 1000, 1400, &error);
        if (!b) return state.SkipWithError(error.c_str());
        for (bands = 0; !b->Done(); ++bands) b->Next(int(state.range(0)));
        SDL_FreeSurface(b->TakeSurface());
    }
    state.counters["bands"] = bands;
}
BENCHMARK(BM_StoryPageInBands)->Arg(65)->Arg(200)->Arg(1400)->Unit(benchmark::kMillisecond);

// Its parse alone: the part of a picture that is not divided into bands.
void BM_StoryPageParse(benchmark::State& state) {
    std::ifstream in(Page(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        std::string error;
        auto b = SvgBands::Parse(text, 1000, 1400, &error);
        if (!b) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(b->Width());
    }
}
BENCHMARK(BM_StoryPageParse)->Unit(benchmark::kMillisecond);

// The page read back from the picture cache, whole or in bands of state.range(0) rows.
void BM_StoryPageFromTheCache(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bench_raster_bands_" + std::to_string(getpid()));
    RasterCache cache(dir.string(), 64 << 20);
    RasterResult made = LoadRaster(Page(), 1000, 1400, &cache, true);
    if (!made.surface) return state.SkipWithError(made.error.c_str());
    SDL_FreeSurface(made.surface);
    for (auto _ : state) {
        auto r = cache.StartLoad(made.key);
        if (!r) return state.SkipWithError("not in the cache");
        while (!r->Done()) r->Next(int(state.range(0)));
        SDL_FreeSurface(r->TakeSurface());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StoryPageFromTheCache)->Arg(65)->Arg(1400)->Unit(benchmark::kMillisecond);

}  // namespace
