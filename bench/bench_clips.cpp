// Time to decode each built clip as the game does the first time it plays it: the mixer decodes the
// whole Ogg Vorbis file into a chunk (on the dummy device, so no sound is heard).
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

void BM_DecodeClip(benchmark::State& state, const fs::path& file) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        state.SkipWithError("no audio device");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            state.SkipWithError(Mix_GetError());
            break;
        }
        bytes = chunk->alen;
        Mix_FreeChunk(chunk);
    }
    state.counters["file_kB"] = double(fs::file_size(file)) / 1e3;
    state.counters["decoded_MB"] = double(bytes) / 1e6;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const bool registered = [] {
    const fs::path sounds = fs::path(ESCAPE_CONTENT_DIR) / "Sounds";
    if (!fs::is_directory(sounds)) return false;
    for (const char* clip : {"BGM/Title", "BGM/game", "BGM/manga", "SE/clear", "SE/pyoko"}) {
        const std::string name = std::string("BM_DecodeClip/") + clip;
        benchmark::RegisterBenchmark(name.c_str(), BM_DecodeClip, sounds / (std::string(clip) + ".ogg"))
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
