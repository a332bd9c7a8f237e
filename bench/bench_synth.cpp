// Time to make the game's clips: each recipe on its own, and all of them as the build makes them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Ogg.h"
#include "Recipe.h"
#include "Render.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty list when the recipe directory is missing. Directory order is unspecified, so the
// files are sorted to keep the benchmarks in the same order on each run.
std::vector<fs::path> Recipes() {
    std::vector<fs::path> out;
    if (!fs::is_directory(SYNTH_RECIPE_DIR)) return out;
    for (const auto& e : fs::recursive_directory_iterator(SYNTH_RECIPE_DIR))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The recipe is read once, outside the loop, so only the rendering is timed. The clip's length is
// reported as audio_s, to set the time against.
void BM_Clip(benchmark::State& state, const fs::path& file) {
    synth::Recipe recipe = synth::LoadRecipeFile(file);
    double seconds = 0;
    for (auto _ : state) {
        synth::Audio a = synth::Render(recipe);
        seconds = a.Seconds();
        benchmark::DoNotOptimize(a.samples.data());
    }
    state.counters["audio_s"] = seconds;
}

// Here reading, rendering and encoding are all timed, for every recipe in turn.
void BM_AllClips(benchmark::State& state) {
    std::vector<fs::path> files = Recipes();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const fs::path& f : files) {
            synth::Recipe r = synth::LoadRecipeFile(f);
            bytes += synth::EncodeOgg(synth::Render(r),
                                      r.kind == synth::Kind::Music ? synth::kMusicQuality : synth::kEffectQuality)
                         .size();
        }
        benchmark::DoNotOptimize(bytes);
        // Millions of bytes, not MiB.
        state.counters["ogg_MB"] = double(bytes) / 1e6;
    }
    state.counters["clips"] = double(files.size());
}

// A constant that exists for its initialiser, which registers the benchmarks before main runs. The
// recipes are only known by looking in the directory, so the BENCHMARK macro cannot list them. A
// file music/theme.json becomes BM_Clip/music/theme.
const bool registered = [] {
    for (const fs::path& f : Recipes()) {
        std::string name = "BM_Clip/" + f.parent_path().filename().string() + "/" + f.stem().string();
        benchmark::RegisterBenchmark(name.c_str(), BM_Clip, f)->Unit(benchmark::kMillisecond);
    }
    // The count is set to three passes instead of being left to the library.
    benchmark::RegisterBenchmark("BM_AllClips", BM_AllClips)->Unit(benchmark::kMillisecond)->Iterations(3);
    return true;
}();

}  // namespace
