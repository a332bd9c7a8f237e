// Rasterised pictures kept on disk and made on worker threads: the same pixels whichever way a
// picture arrives, damaged cache files ignored and made again, the folder kept under its bound.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/LruCache.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RasterWorkers.h"
#include "FifoGuard.h"
#include "GfxData.h"
#include "LogCapture.h"

namespace fs = std::filesystem;
using namespace eng;
using namespace eng::render;

namespace {

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_Init(0);
        dir_ = fs::temp_directory_path() / ("raster_cache_test_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Folder() const { return (dir_ / "pictures").string(); }
    fs::path dir_;
};

std::vector<uint8_t> Pixels(SDL_Surface* s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        out.insert(out.end(), row, row + size_t(s->w) * 4);
    }
    return out;
}

std::vector<uint8_t> Rasterise(const std::string& file, int w, int h) {
    RasterResult r = LoadRaster(file, w, h, nullptr, false);
    EXPECT_NE(r.surface, nullptr) << r.error;
    if (!r.surface) return {};
    std::vector<uint8_t> p = Pixels(r.surface);
    SDL_FreeSurface(r.surface);
    return p;
}

TEST_F(RasterCacheTest, SecondLoadComesFromTheCacheWithTheSamePixels) {
    RasterCache cache(Folder(), 64 << 20);
    const std::vector<uint8_t> expected = Rasterise(GfxData("critter.svg"), 96, 80);
    RasterResult first = LoadRaster(GfxData("critter.svg"), 96, 80, &cache, true);
    ASSERT_NE(first.surface, nullptr);
    EXPECT_TRUE(fs::exists(cache.FileFor(first.key)));
    SDL_Surface* cached = cache.Load(first.key);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->w, first.surface->w);
    EXPECT_EQ(cached->h, first.surface->h);
    EXPECT_EQ(Pixels(cached), expected);
    SDL_FreeSurface(cached);
    SDL_FreeSurface(first.surface);
    // Another size is another file; a changed picture another key.
    RasterResult other = LoadRaster(GfxData("critter.svg"), 48, 40, &cache, true);
    EXPECT_NE(cache.FileFor(other.key), cache.FileFor(first.key));
    SDL_FreeSurface(other.surface);
}

TEST_F(RasterCacheTest, DamagedFilesAreIgnoredRemovedAndMadeAgain) {
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    const std::vector<Damage> damages = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"truncated header", [](std::string& b) { b.resize(20); }},
        {"truncated pixels", [](std::string& b) { b.resize(b.size() - 7); }},
        {"header byte", [](std::string& b) { b[12] ^= 0x40; }},
        {"size field", [](std::string& b) { b[28] ^= 0x01; }},
        {"pixel byte", [](std::string& b) { b[b.size() / 2 + 40] ^= 0x5a; }},
        {"checksum byte", [](std::string& b) { b.back() ^= 0x01; }},
        {"extra bytes", [](std::string& b) { b += "trailing"; }},
        {"garbage", [](std::string& b) { b.assign(b.size(), 'x'); }},
    };
    const std::vector<uint8_t> expected = Rasterise(GfxData("critter.svg"), 96, 80);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        RasterCache cache(Folder(), 64 << 20);
        RasterResult made = LoadRaster(GfxData("critter.svg"), 96, 80, &cache, true);
        ASSERT_NE(made.surface, nullptr);
        SDL_FreeSurface(made.surface);
        const std::string file = cache.FileFor(made.key);
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        d.apply(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        EXPECT_EQ(cache.Load(made.key), nullptr);
        EXPECT_FALSE(fs::exists(file));
        // The next load rasterises again (the same pixels) and writes a good file.
        RasterResult again = LoadRaster(GfxData("critter.svg"), 96, 80, &cache, true);
        ASSERT_NE(again.surface, nullptr);
        EXPECT_EQ(Pixels(again.surface), expected);
        SDL_FreeSurface(again.surface);
        SDL_Surface* reread = cache.Load(made.key);
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(Pixels(reread), expected);
        SDL_FreeSurface(reread);
        fs::remove_all(Folder());
    }
}

TEST_F(RasterCacheTest, FolderStaysUnderItsBoundDroppingTheLeastRecentlyUsed) {
    // Each raster of the critter at these sizes packs to a few kilobytes at most.
    RasterCache probe(Folder(), 1 << 30);
    RasterResult one = LoadRaster(GfxData("critter.svg"), 400, 400, &probe, true);
    ASSERT_NE(one.surface, nullptr);
    SDL_FreeSurface(one.surface);
    const uint64_t fileSize = fs::file_size(probe.FileFor(one.key));
    fs::remove_all(Folder());

    const uint64_t bound = fileSize * 6;
    RasterCache cache(Folder(), bound);
    RasterKey firstKey;
    for (int i = 0; i < 20; ++i) {
        RasterResult r = LoadRaster(GfxData("critter.svg"), 400 + i, 400 + i, &cache, true);
        ASSERT_NE(r.surface, nullptr);
        if (i == 0) firstKey = r.key;
        SDL_FreeSurface(r.surface);
        // The first file stays in use: it outlives the others.
        if (SDL_Surface* s = cache.Load(firstKey)) SDL_FreeSurface(s);
        EXPECT_LE(cache.DiskBytes(), bound) << "after " << i + 1 << " files";
    }
    EXPECT_TRUE(fs::exists(cache.FileFor(firstKey)));
    size_t files = 0;
    for (auto& e : fs::directory_iterator(Folder())) files += e.path().extension() == ".raster";
    EXPECT_LT(files, 20u);
    EXPECT_GE(files, 3u);
}

TEST_F(RasterCacheTest, WorkersHandOverTheSamePixelsWhateverTheyGotDone) {
    RasterCache cache(Folder(), 64 << 20);
    const std::vector<std::string> files = {GfxData("critter.svg"), GfxData("quad.svg"), GfxData("bench_room.svg"),
                                            GfxData("bench_panel.svg")};
    std::vector<std::vector<uint8_t>> expected;
    for (auto& f : files) expected.push_back(Rasterise(f, 120, 90));
    {
        RasterWorkers workers(&cache, 3, 64 << 20);
        for (auto& f : files) workers.Request(f, 120, 90);
        workers.Request(files[0], 120, 90);  // asked twice, made once
        for (size_t i = 0; i < files.size(); ++i) {
            RasterResult r = workers.Take(files[i], 120, 90);
            ASSERT_NE(r.surface, nullptr) << files[i];
            EXPECT_EQ(Pixels(r.surface), expected[i]) << files[i];
            workers.Finish(r);
        }
        // Never asked for: made on this thread, written to the cache by a worker.
        RasterResult late = workers.Take(GfxData("nine_slice.svg"), 64, 64);
        ASSERT_NE(late.surface, nullptr);
        EXPECT_TRUE(late.fresh);
        const RasterKey key = late.key;
        workers.Finish(late);
        workers.WaitIdle();
        EXPECT_TRUE(fs::exists(cache.FileFor(key)));
        EXPECT_EQ(workers.ReadyCount(), 0u);
        // A broken picture says why instead of drawing.
        RasterResult broken = workers.Take(GfxData("broken.svg"), 64, 64);
        EXPECT_EQ(broken.surface, nullptr);
        EXPECT_FALSE(broken.error.empty());
        // Queued work left behind when the workers go is dropped; the threads are joined.
        for (int i = 0; i < 30; ++i) workers.Request(files[i % files.size()], 200 + i, 150);
    }
    // Finished pictures are handed over a few at a time, oldest first, with their tags.
    {
        RasterWorkers workers(&cache, 2, 64 << 20);
        for (size_t i = 0; i < files.size(); ++i) workers.Request(files[i], 120, 90, int(i) + 7);
        workers.WaitIdle();
        auto first = workers.TakeReady(1);
        ASSERT_EQ(first.size(), 1u);
        auto rest = workers.TakeReady(size_t(1) << 30);
        EXPECT_EQ(rest.size(), files.size() - 1);
        for (auto* batch : {&first, &rest})
            for (auto& [file, r] : *batch) {
                const size_t i = size_t(std::find(files.begin(), files.end(), file) - files.begin());
                ASSERT_LT(i, files.size());
                EXPECT_EQ(r.tag, int(i) + 7);
                EXPECT_EQ(Pixels(r.surface), expected[i]);
                workers.Finish(r);
            }
        EXPECT_EQ(workers.ReadyCount(), 0u);
    }
    // Finished pictures nobody takes are bounded (here to none); taking one makes it again.
    RasterWorkers small(&cache, 2, 1);
    for (auto& f : files) small.Request(f, 120, 90);
    small.WaitIdle();
    EXPECT_EQ(small.ReadyBytes(), 0u);
    EXPECT_EQ(small.ReadyCount(), 0u);
    RasterResult again = small.Take(files[1], 120, 90);
    ASSERT_NE(again.surface, nullptr);
    EXPECT_EQ(Pixels(again.surface), expected[1]);
    small.Finish(again);
}

// Without threads (the web page) the same pictures are made on the caller: a slice of the queue at
// a time, all of it when waited for, and whatever is still queued when taken.
TEST_F(RasterCacheTest, WithoutThreadsPicturesAreMadeInSlicesOnTheCaller) {
    RasterCache cache(Folder(), 64 << 20);
    const std::vector<std::string> files = {GfxData("critter.svg"), GfxData("quad.svg"), GfxData("bench_room.svg"),
                                            GfxData("bench_panel.svg")};
    RasterWorkers workers(&cache, RasterWorkers::kNoThreads, 64 << 20);
    EXPECT_EQ(workers.ThreadCount(), 0);
    for (auto& f : files) workers.Request(f, 120, 90, 1);
    EXPECT_EQ(workers.ReadyCount(), 0u);  // nothing runs on its own
    workers.RunSlice(0);                  // a slice makes at least one
    EXPECT_EQ(workers.ReadyCount(), 1u);
    RasterResult queued = workers.Take(files[3], 120, 90);  // still queued: made now
    ASSERT_NE(queued.surface, nullptr);
    EXPECT_EQ(Pixels(queued.surface), Rasterise(files[3], 120, 90));
    workers.Finish(queued);
    workers.WaitIdle();
    auto ready = workers.TakeReady(~size_t(0));
    ASSERT_EQ(ready.size(), files.size() - 1);
    for (auto& [file, r] : ready) {
        EXPECT_EQ(Pixels(r.surface), Rasterise(file, 120, 90)) << file;
        workers.Finish(r);
    }
    workers.WaitIdle();  // the fresh ones' cache files were written here too
    EXPECT_EQ(workers.PendingBytes(), 0u);
}

// Without threads a large picture is made a band at a time, a slice of the frame's time each: it
// takes several slices, a take in the middle finishes it, and it is the whole picture's pixels;
// read back from the cache, likewise.
TEST_F(RasterCacheTest, WithoutThreadsALargePictureIsMadeOverSeveralSlices) {
    RasterCache cache(Folder(), 64 << 20);
    const std::string page = std::string(ESCAPE_SOURCE_DIR) + "/content/Images/Story_Texture/Opening2.svg";
    const std::vector<uint8_t> expected = Rasterise(page, 500, 700);
    RasterWorkers workers(&cache, RasterWorkers::kNoThreads, 64 << 20);
    workers.Request(page, 500, 700);
    workers.Request(page, 400, 560);
    int slices = 0;
    while (workers.ReadyCount() == 0 && slices < 1000) {
        workers.RunSlice(0);
        ++slices;
    }
    EXPECT_GT(slices, 3);
    auto ready = workers.TakeReady(~size_t(0));
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(Pixels(ready[0].second.surface), expected);
    EXPECT_TRUE(ready[0].second.fresh);  // written to the cache when given back, in a slice of its own
    const RasterKey key = ready[0].second.key;
    workers.Finish(ready[0].second);
    workers.RunSlice(0);  // the cache file; the second picture's first band
    EXPECT_TRUE(fs::exists(cache.FileFor(key)));
    workers.RunSlice(0);
    EXPECT_EQ(workers.ReadyCount(), 0u);
    RasterResult half = workers.Take(page, 400, 560);  // part made: the rest now
    ASSERT_NE(half.surface, nullptr);
    EXPECT_EQ(Pixels(half.surface), Rasterise(page, 400, 560));
    workers.Finish(half);
    workers.WaitIdle();
    EXPECT_EQ(workers.PendingBytes(), 0u);

    // A later start reads it back from the cache a band at a time too, the same pixels.
    RasterWorkers later(&cache, RasterWorkers::kNoThreads, 64 << 20);
    later.Request(page, 500, 700);
    slices = 0;
    while (later.ReadyCount() == 0 && slices < 1000) {
        later.RunSlice(0);
        ++slices;
    }
    EXPECT_GT(slices, 3);
    auto read = later.TakeReady(~size_t(0));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0].second.fresh);
    EXPECT_EQ(Pixels(read[0].second.surface), expected);
    later.Finish(read[0].second);
}

// Requests beyond the queue's bound forget the oldest not started: they were for a view left since.
TEST_F(RasterCacheTest, WorkersForgetTheOldestRequestsBeyondTheirBound) {
    RasterCache cache(Folder(), 64 << 20);
    const size_t one = size_t(120) * 90 * 4;  // what a request of 120x90 is reckoned at
    const std::vector<std::string> files = {GfxData("critter.svg"), GfxData("quad.svg"), GfxData("bench_room.svg"),
                                            GfxData("bench_panel.svg")};
    // The first picture keeps its square shape, smaller than the request: the bound is what it
    // really takes, so that once it is made the worker holds still while the later ones are asked for.
    RasterResult probe = LoadRaster(files[0], 120, 90, nullptr, false);
    ASSERT_TRUE(probe.surface) << probe.error;
    const size_t first = size_t(probe.surface->pitch) * probe.surface->h;
    SDL_FreeSurface(probe.surface);
    RasterWorkers workers(&cache, 1, first, 2 * one);  // one finished picture stops the worker
    EXPECT_TRUE(workers.Request(files[0], 120, 90));
    workers.WaitIdle();
    ASSERT_EQ(workers.ReadyBytes(), first) << "the first picture's raster, which the bound is made for";
    EXPECT_FALSE(workers.Request(files[0], 120, 90));  // already made
    for (size_t i = 1; i < files.size(); ++i) EXPECT_TRUE(workers.Request(files[i], 120, 90));
    EXPECT_EQ(workers.PendingBytes(), workers.ReadyBytes() + 2 * one);  // the first made, the last two asked for
    std::vector<std::string> made;
    for (int round = 0; round < 3; ++round) {
        workers.WaitIdle();
        for (auto& [file, r] : workers.TakeReady(~size_t(0))) {
            made.push_back(file);
            workers.Finish(r);
        }
    }
    EXPECT_EQ(made, (std::vector<std::string>{files[0], files[2], files[3]}));
    EXPECT_EQ(workers.PendingBytes(), 0u);
}

// Something that is no regular file where a picture's cache file belongs is never read (a folder
// has no size to read up to, a FIFO would wait for ever): it is skipped with one log line, removed
// where it can be, and the picture is made and stored again.
TEST_F(RasterCacheTest, WhatIsNoRegularFileIsSkippedAndRemovedWhereItCanBe) {
    RasterCache cache(Folder(), 64 << 20);
    RasterResult made = LoadRaster(GfxData("critter.svg"), 60, 60, nullptr, false);
    ASSERT_TRUE(made.surface) << made.error;
    const std::string file = cache.FileFor(made.key);
    struct Case {
        const char* name;
        std::function<void()> make;
        bool removable;
    };
    const Case cases[] = {
        {"an empty folder", [&] { fs::create_directories(file); }, true},
        {"a folder holding a file",
         [&] {
             fs::create_directories(file);
             std::ofstream(fs::path(file) / "x") << "x";
         },
         false},
        {"a FIFO", [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        c.make();
        std::optional<FifoGuard> fifo;
        if (std::string(c.name) == "a FIFO") {
            fifo.emplace(file);
            ASSERT_TRUE(fifo->Made());
        }
        LogCapture log;
        EXPECT_EQ(cache.Load(made.key), nullptr);
        if (fifo) EXPECT_FALSE(fifo->Finish()) << "the read waited for a writer";
        EXPECT_EQ(log.Count(file), 1) << "one line";
        EXPECT_EQ(log.Count("not a regular file"), 1);
        EXPECT_EQ(fs::exists(fs::symlink_status(file)), !c.removable);
        EXPECT_EQ(cache.Store(made.key, made.surface), c.removable);
        SDL_Surface* again = cache.Load(made.key);
        EXPECT_EQ(again != nullptr, c.removable);
        if (again) {
            EXPECT_EQ(Pixels(again), Pixels(made.surface));
            SDL_FreeSurface(again);
        }
    }
    SDL_FreeSurface(made.surface);
}

// Pictures on screen are never evicted to make room: the bound is exceeded instead.
TEST(LruCacheKeep, EntriesItHoldsOnToStayAboveTheCapacity) {
    std::vector<int> evicted;
    std::set<int> onScreen;
    LruCache<int, int> cache(
        3, [&](int& v) { evicted.push_back(v); }, [&](const int& v) { return onScreen.count(v) > 0; });
    for (int i = 1; i <= 3; ++i) cache.Insert(i, i, 1);
    onScreen = {1, 2, 3};
    cache.Insert(4, 4, 1);
    EXPECT_TRUE(evicted.empty());
    EXPECT_EQ(cache.TotalCost(), 4u);
    onScreen = {4};
    cache.Insert(5, 5, 1);  // the least recently used that may go, go
    EXPECT_EQ(evicted, (std::vector<int>{1, 2}));
    EXPECT_EQ(cache.TotalCost(), 3u);
}

// Two renderers in turn on one cache folder, as two starts of the game: the second draws from
// the cache, and a damaged cache changes nothing on screen.
TEST_F(RasterCacheTest, AStartFromTheCacheDrawsTheSameFrame) {
    auto frame = [&](const std::string& cacheFolder) {
        GraphicsConfig c;
        c.headless = true;
        c.width = 160;
        c.height = 120;
        c.pictureCacheFolder = cacheFolder;
        std::string error;
        auto g = Graphics::Create(c, &error);
        EXPECT_TRUE(g) << error;
        if (!g) return std::string();
        g->Prepare(GfxData("critter.svg"), 100, 80);  // made on a worker meanwhile
        g->BeginFrame({0, 0, 0, 1});
        g->DrawImage(GfxData("quad.svg"), {0, 0, 160, 120}, 0, {1, 1, 1, 1});
        g->DrawImage(GfxData("critter.svg"), {30, 20, 100, 80}, 0, {1, 1, 1, 1});
        g->EndFrame();
        const std::string png = (dir_ / "frame.png").string();
        EXPECT_TRUE(g->SavePng(png));
        std::ifstream in(png, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string uncached = frame("");
    const std::string first = frame(Folder());
    ASSERT_FALSE(uncached.empty());
    EXPECT_EQ(first, uncached);
    size_t files = 0;
    for (auto& e : fs::directory_iterator(Folder())) files += e.path().extension() == ".raster";
    EXPECT_EQ(files, 2u);
    EXPECT_EQ(frame(Folder()), uncached);
    for (auto& e : fs::directory_iterator(Folder())) fs::resize_file(e.path(), fs::file_size(e.path()) / 2);
    EXPECT_EQ(frame(Folder()), uncached);
}

}  // namespace
