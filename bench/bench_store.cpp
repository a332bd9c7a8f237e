// Cost of saving progress: one or more store writes followed by the end-of-frame commit, on a real
// SQLite file in /tmp (WAL, synchronous=NORMAL), and the cost of a read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/PrefStore.h"

namespace fs = std::filesystem;

namespace {

// A store in a directory of its own, removed with everything in it at the end, so that runs do not
// see each other's data. The store pointer may be null, and each benchmark tests it before use.
class TempStore {
public:
    TempStore() {
        std::string pattern = "/tmp/bench-store-XXXXXX";
        // mkdtemp writes the name it chose over the X's in pattern itself. If it fails, dir_ stays
        // empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) dir_ = pattern;
        file = dir_ + "/prefs.sqlite";
        store = eng::OpenSqlitePrefStore(file, nullptr);
    }
    ~TempStore() {
        // The store is closed before its files are deleted from under it.
        store.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::unique_ptr<eng::PrefStore> store;
    // Kept for BM_Open, which opens the same file again.
    std::string file;

private:
    std::string dir_;
};

// A saved game of about the size the whole game reaches: every flag, slot and panel key.
void FillLikeAFinishedGame(eng::PrefStore& store) {
    for (int i = 0; i < 150; ++i) store.Set("GetItemFlag" + std::to_string(i), 1);
    store.Commit();
}

// Times a number of Set calls and the one Commit after them.
void BM_WritesThenCommit(benchmark::State& state) {
    TempStore t;
    if (!t.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    FillLikeAFinishedGame(*t.store);
    const int writes = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    // The names are built beforehand so that making strings is not timed.
    for (int i = 0; i < writes; ++i) keys.push_back("Item" + std::to_string(i + 1));
    int32_t value = 0;
    for (auto _ : state) {
        // A new value each time, so every Set is a real change and the commit has something to
        // write.
        ++value;
        for (const auto& key : keys) t.store->Set(key, value);
        if (!t.store->Commit()) state.SkipWithError("commit failed");
    }
    // Counts writes, not commits: 100 iterations with 32 keys are 3200 items.
    state.SetItemsProcessed(state.iterations() * writes);
}
BENCHMARK(BM_WritesThenCommit)->Arg(1)->Arg(4)->Arg(32);

void BM_EraseAllThenCommit(benchmark::State& state) {
    TempStore t;
    if (!t.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The last iteration left only PlayCount, so the store is filled again with the clock
        // stopped. The filling commits its own writes, which leaves the erasing and one Set for
        // the timed commit.
        FillLikeAFinishedGame(*t.store);
        state.ResumeTiming();
        t.store->DeleteAll();
        t.store->Set("PlayCount", 1);
        if (!t.store->Commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_EraseAllThenCommit);

void BM_CommitOfAnUnchangedFrame(benchmark::State& state) {
    TempStore t;
    if (!t.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    FillLikeAFinishedGame(*t.store);
    // Nothing is set between these commits, so this is what a frame without changes pays.
    for (auto _ : state) benchmark::DoNotOptimize(t.store->Commit());
}
BENCHMARK(BM_CommitOfAnUnchangedFrame);

void BM_Get(benchmark::State& state) {
    TempStore t;
    if (!t.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    FillLikeAFinishedGame(*t.store);
    // One of the filled keys, which run from 0 to 149.
    const std::string key = "GetItemFlag75";
    for (auto _ : state) benchmark::DoNotOptimize(t.store->Get(key));
}
BENCHMARK(BM_Get);

void BM_Open(benchmark::State& state) {
    TempStore t;
    if (!t.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    FillLikeAFinishedGame(*t.store);
    // Closed first, so that the loop opens a file this process no longer holds open. Each opened
    // store is a temporary, so the time includes closing it again.
    t.store.reset();
    for (auto _ : state) benchmark::DoNotOptimize(eng::OpenSqlitePrefStore(t.file, nullptr));
}
BENCHMARK(BM_Open);

}  // namespace
