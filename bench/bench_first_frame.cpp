// Start to the first title frame saved as PNG, whole processes, beside the floor: a bare SDL
// program that rasterises one full-screen picture, draws it and saves it. The runs take turns in
// every round, so a busy machine slows them alike; each figure is the median of the rounds.
//   first start: an empty picture cache (the first start ever)
//   later start: the cache the first start left
//   before:      ESCAPE_BENCH_BEFORE=/path/to/escape, an older build (its content folder beside it)
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Seconds the command took, or a negative number when it failed.
double RunTimed(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (auto& e : extraEnv) envStore.push_back(e);
    envStore.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);  // the game's log lines
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_FirstTitleFrameVsBareFloor(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("escape-bench-first-frame-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string script = (dir / "first.play").string();
    std::ofstream(script) << "screenshot first.png\n";
    const std::string picture = std::string(ESCAPE_CONTENT_DIR) + "/Images/Screen_Texture/TitleBackground.svg";
    const char* before = std::getenv("ESCAPE_BENCH_BEFORE");
    auto game = [&](const std::string& binary, const std::string& cache) {
        fs::remove(dir / "prefs.sqlite");
        return RunTimed({binary, "--headless", "--script", script, "--prefs", (dir / "prefs.sqlite").string(),
                         "--shots", dir.string(), "--lang", "ja"},
                        {"ESCAPE_CACHE_DIR=" + cache});
    };
    const std::string warmCache = (dir / "warm").string(), coldCache = (dir / "cold").string();
    game(ESCAPE_BINARY, warmCache);  // the later starts' cache
    std::vector<double> bare, first, later, old;
    const int rounds = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            bare.push_back(RunTimed({BARE_FIRST_FRAME_BINARY, picture, (dir / "bare.png").string()}, {}));
            fs::remove_all(coldCache);
            first.push_back(game(ESCAPE_BINARY, coldCache));
            later.push_back(game(ESCAPE_BINARY, warmCache));
            if (before) old.push_back(game(before, (dir / "unused").string()));
        }
    }
    for (auto* v : {&bare, &first, &later, &old})
        if (std::any_of(v->begin(), v->end(), [](double s) { return s < 0; })) state.SkipWithError("a run failed");
    const double floor = Median(bare);
    state.counters["bare_ms"] = floor * 1e3;
    state.counters["first_start_ms"] = Median(first) * 1e3;
    state.counters["later_start_ms"] = Median(later) * 1e3;
    state.counters["first_start_x_floor"] = Median(first) / floor;
    state.counters["later_start_x_floor"] = Median(later) / floor;
    if (before) {
        state.counters["before_ms"] = Median(old) * 1e3;
        state.counters["before_x_floor"] = Median(old) / floor;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_FirstTitleFrameVsBareFloor)->Arg(11)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
