#pragma once
// Pictures rasterised ahead of drawing on worker threads, through the disk cache. The renderer
// asks for the pictures it will need (Request) and takes each when it draws it (Take): a finished
// one is handed over, one being made is waited for, and one not started or never asked for is
// made on the calling thread, so a picture is always the same whatever the workers got done.
// Surfaces only: textures stay on the renderer's thread.
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/render/RasterCache.h"
#include "engine/render/SvgBands.h"

struct SDL_Surface;

namespace eng::render {

struct RasterResult {
    SDL_Surface* surface = nullptr;  // ARGB8888; nullptr when the picture cannot be drawn
    std::string error;
    RasterKey key;
    bool fresh = false;   // rasterised on the calling thread and not in the disk cache yet
    bool opaque = false;  // no pixel is transparent
    int tag = 0;          // the requester's, given with Request
};

// Whether every pixel of the surface (of its rows [top, bottom)) is fully opaque.
bool IsOpaque(const SDL_Surface* s);
bool RowsOpaque(const SDL_Surface* s, int top, int bottom);

// Reads the SVG, takes its raster from the cache or rasterises it (through SDL2_image, fitting
// width x height and keeping the aspect). Stores a fresh raster in the cache when store is true.
RasterResult LoadRaster(const std::string& file, int width, int height, RasterCache* cache, bool store);

class RasterWorkers {
public:
    static constexpr int kNoThreads = -1;
    // threads 0: as many as the platform has for it (PictureWorkerThreads), which may be none;
    // kNoThreads: none. Without threads the jobs run on the calling thread, in RunSlice and WaitIdle. Pictures stop being started while maxReadyBytes
    // of finished ones and ones being made wait to be taken. Beyond maxQueuedBytes of pictures
    // asked for and not started, the oldest asked for are forgotten: newer requests are for what
    // is about to be shown.
    RasterWorkers(RasterCache* cache, int threads, size_t maxReadyBytes, size_t maxQueuedBytes = ~size_t(0));
    ~RasterWorkers();  // drops what is queued, finishes writing the cache, joins the threads
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // Starts making the picture at that raster size unless it is already queued, running or ready;
    // false when it was.
    bool Request(const std::string& file, int width, int height, int tag = 0);
    // The picture at that size (see the top of this file). Give it back with Finish.
    RasterResult Take(const std::string& file, int width, int height);
    // The caller is done with the surface: a fresh one is written to the cache by a worker.
    void Finish(RasterResult& result);
    // Finished pictures nobody took yet, oldest first, up to about maxBytes of pixels (at least
    // one when there is one), with the file each is of. Give each back with Finish.
    std::vector<std::pair<std::string, RasterResult>> TakeReady(size_t maxBytes);

    // Without threads, runs queued jobs (and cache writes) here for about `seconds`, at least one
    // step when there is one; with threads, nothing. A picture is made a band of rows at a time,
    // as many rows as the time left allows (at least one band), so that no slice runs a whole
    // large picture; a small one is made in one band.
    void RunSlice(double seconds);

    // Diagnostics for tests and benchmarks.
    size_t ReadyCount() const;
    size_t ReadyBytes() const;
    // Pixel bytes of the pictures asked for and not yet taken: queued, being made or finished.
    size_t PendingBytes() const;
    int ThreadCount() const { return int(threads_.size()); }
    // Waits until no picture is queued or being made and no cache file is waiting to be written
    // (without threads: makes them all here).
    void WaitIdle();

private:
    struct Key {
        std::string file;
        int width, height;
        bool operator<(const Key& o) const {
            return std::tie(file, width, height) < std::tie(o.file, o.width, o.height);
        }
        bool operator==(const Key& o) const { return file == o.file && width == o.width && height == o.height; }
    };
    enum class State { Queued, Running, Ready };
    struct Entry {
        State state = State::Queued;
        int tag = 0;
        RasterResult result;
        unsigned long long readyOrder = 0;
    };
    // Without threads, the picture being made a band at a time: read from the cache, else
    // rasterised (also when its cache file turns out damaged halfway).
    struct Banded {
        Key key;
        RasterResult result;  // its cache key
        std::string text;     // the picture's file, while it may still have to be rasterised
        std::unique_ptr<RasterCache::Reading> reading;
        std::unique_ptr<SvgBands> bands;
        bool opaque = true;        // the rows made so far
        double secondsPerRow = 0;  // as its last band took
        int largestRows = 0;
        const SDL_Surface* Surface() const { return reading ? reading->Surface() : bands->Surface(); }
        int RowsDone() const { return reading ? reading->RowsDone() : bands->RowsDone(); }
        bool Done() const { return reading ? reading->Done() : bands->Done(); }
        int LeastRows() const;  // in a band
    };
    static constexpr double kWhole = std::numeric_limits<double>::infinity();

    void Run();
    // One cache write, one queued picture or (without threads) bands of the one being made for
    // about `seconds`, the lock held on entry and exit; false when there was nothing to do.
    bool RunOne(std::unique_lock<std::mutex>& lock, double seconds = kWhole);
    // Without threads: the picture from the cache (or why it cannot be made) in *done, else its
    // bands to be made.
    std::unique_ptr<Banded> StartBands(const Key& key, RasterResult* done);
    // Makes bands of banded_ for about `seconds` (at least one band), handing it over when done.
    void RunBands(std::unique_lock<std::mutex>& lock, double seconds);
    // A picture made (or failed) goes to its entry, if it is still wanted.
    void Complete(const Key& key, RasterResult r);
    void DropOldReadyLocked();
    // Finished pictures waiting to be taken, with the ones being made, reach the bound: no more
    // are started until some are taken (beyond twice the bound the oldest are dropped).
    bool Full() const { return readyBytes_ + runningBytes_ >= maxReadyBytes_; }
    static size_t Bytes(const RasterResult& r);
    static size_t Bytes(const Key& k) { return size_t(k.width) * size_t(k.height) * 4; }

    RasterCache* cache_;
    size_t maxReadyBytes_;
    size_t maxQueuedBytes_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::map<Key, Entry> entries_;
    std::deque<Key> queue_;
    std::deque<RasterResult> stores_;
    size_t readyBytes_ = 0;
    size_t queuedBytes_ = 0;   // estimated from the raster sizes
    size_t runningBytes_ = 0;  // likewise
    unsigned long long readyCounter_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
    std::unique_ptr<Banded> banded_;
    std::vector<std::thread> threads_;
};

}  // namespace eng::render
