#include "engine/render/RasterWorkers.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "engine/platform/Platform.h"

namespace eng::render {

bool RowsOpaque(const SDL_Surface* s, int top, int bottom) {
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return s->format->Amask == 0;
    const Uint32 mask = s->format->Amask;
    for (int y = std::max(0, top); y < std::min(s->h, bottom); ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

bool IsOpaque(const SDL_Surface* s) { return RowsOpaque(s, 0, s->h); }

namespace {
// A picture whose file ends before its closing tag (a copy or download cut off) is drawn as far as
// it goes, and said once per file.
void LogIfCutShort(const std::string& file, const std::string& bytes) {
    if (bytes.find("</svg>") != std::string::npos || bytes.find("<svg") == std::string::npos) return;
    static std::mutex mutex;
    static std::set<std::string> told;
    std::lock_guard lock(mutex);
    if (told.insert(file).second)
        SDL_Log("picture %s is cut short (no closing </svg> in its %zu bytes): it is drawn as far as it goes",
                file.c_str(), bytes.size());
}
}  // namespace

namespace {
// The picture's cache key, with its bytes in `bytes`, and its cached raster when there is one; an
// error when it cannot be read.
RasterResult Lookup(const std::string& file, int width, int height, RasterCache* cache, std::string* bytes) {
    RasterResult r;
    std::ifstream in(file, std::ios::binary);
    if (in) bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        r.error = "cannot be read";
        return r;
    }
    LogIfCutShort(file, *bytes);
    r.key = RasterKey{ContentHash(bytes->data(), bytes->size()), bytes->size(), width, height};
    if (cache && (r.surface = cache->Load(r.key))) r.opaque = IsOpaque(r.surface);
    return r;
}

// A raster just made (ARGB8888), stored in the cache when store is true.
RasterResult Made(RasterResult r, SDL_Surface* s, bool opaque, RasterCache* cache, bool store) {
    r.surface = s;
    r.opaque = opaque;
    r.fresh = cache && cache->Enabled();
    if (r.fresh && store) {
        cache->Store(r.key, s);
        r.fresh = false;
    }
    return r;
}
}  // namespace

RasterResult LoadRaster(const std::string& file, int width, int height, RasterCache* cache, bool store) {
    std::string bytes;
    RasterResult r = Lookup(file, width, height, cache, &bytes);
    if (r.surface || !r.error.empty()) return r;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        r.error = IMG_GetError();
        if (r.error.empty()) r.error = "not a picture";
        return r;
    }
    // In the output's own format the software renderer blits and scales on its fast paths.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
        if (!s) {
            r.error = SDL_GetError();
            return r;
        }
    }
    return Made(std::move(r), s, IsOpaque(s), cache, store);
}

RasterWorkers::RasterWorkers(RasterCache* cache, int threads, size_t maxReadyBytes, size_t maxQueuedBytes)
    : cache_(cache), maxReadyBytes_(maxReadyBytes), maxQueuedBytes_(maxQueuedBytes) {
    // What the threads hold is bounded by maxReadyBytes together.
    if (threads == 0) threads = PictureWorkerThreads();
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        queuedBytes_ = 0;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    for (auto& [key, e] : entries_)
        if (e.result.surface) SDL_FreeSurface(e.result.surface);
    for (auto& r : stores_) SDL_FreeSurface(r.surface);  // only when there are no threads left to write
}

size_t RasterWorkers::Bytes(const RasterResult& r) { return r.surface ? size_t(r.surface->pitch) * r.surface->h : 0; }

bool RasterWorkers::Request(const std::string& file, int width, int height, int tag) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        Key key{file, width, height};
        Entry entry;
        entry.tag = tag;
        if (!entries_.emplace(key, std::move(entry)).second) return false;
        queuedBytes_ += Bytes(key);
        queue_.push_back(std::move(key));
        while (queuedBytes_ > maxQueuedBytes_ && queue_.size() > 1) {
            queuedBytes_ -= Bytes(queue_.front());
            entries_.erase(queue_.front());
            queue_.pop_front();
        }
    }
    wake_.notify_one();
    return true;
}

RasterResult RasterWorkers::Take(const std::string& file, int width, int height) {
    const Key key{file, width, height};
    {
        std::unique_lock lock(mutex_);
        auto it = entries_.find(key);
        if (it != entries_.end() && it->second.state == State::Running && banded_ && banded_->key == key) {
            RunBands(lock, kWhole);  // being made here a band at a time: the rest of it now
            it = entries_.find(key);
        }
        if (it != entries_.end() && it->second.state == State::Running) {
            done_.wait(lock, [&] {
                it = entries_.find(key);
                return it == entries_.end() || it->second.state != State::Running;
            });
        }
        if (it != entries_.end()) {
            if (it->second.state == State::Ready) {
                RasterResult r = std::move(it->second.result);
                r.tag = it->second.tag;
                readyBytes_ -= Bytes(r);
                entries_.erase(it);
                wake_.notify_all();  // room for more
                return r;
            }
            // Still queued: made here rather than waited for.
            queue_.erase(std::remove(queue_.begin(), queue_.end(), key), queue_.end());
            queuedBytes_ -= Bytes(key);
            entries_.erase(it);
        }
    }
    return LoadRaster(file, width, height, cache_, false);
}

void RasterWorkers::Finish(RasterResult& result) {
    // A failed picture has nothing to give back. Since the pointer is cleared below, a second call
    // with the same result also ends here.
    if (!result.surface) return;
    if (result.fresh && cache_) {
        {
            std::lock_guard lock(mutex_);
            // The copy shares the surface pointer, so ownership passes to stores_ and the caller
            // must not use the pixels any more.
            stores_.push_back(result);
        }
        wake_.notify_one();
    } else {
        SDL_FreeSurface(result.surface);
    }
    result.surface = nullptr;
}

std::vector<std::pair<std::string, RasterResult>> RasterWorkers::TakeReady(size_t maxBytes) {
    std::lock_guard lock(mutex_);
    std::vector<std::map<Key, Entry>::iterator> ready;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.state == State::Ready && it->second.result.surface) ready.push_back(it);
    std::sort(ready.begin(), ready.end(), [](auto& a, auto& b) { return a->second.readyOrder < b->second.readyOrder; });
    std::vector<std::pair<std::string, RasterResult>> out;
    size_t bytes = 0;
    for (auto it : ready) {
        const size_t b = Bytes(it->second.result);
        if (!out.empty() && bytes + b > maxBytes) break;
        bytes += b;
        readyBytes_ -= b;
        RasterResult r = std::move(it->second.result);
        r.tag = it->second.tag;
        out.emplace_back(it->first.file, std::move(r));
        entries_.erase(it);
    }
    if (!out.empty()) wake_.notify_all();  // room for more
    return out;
}

size_t RasterWorkers::ReadyCount() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& [key, e] : entries_) n += e.state == State::Ready;
    return n;
}

size_t RasterWorkers::ReadyBytes() const {
    std::lock_guard lock(mutex_);
    return readyBytes_;
}

size_t RasterWorkers::PendingBytes() const {
    std::lock_guard lock(mutex_);
    return queuedBytes_ + runningBytes_ + readyBytes_;
}

void RasterWorkers::RunSlice(double seconds) {
    if (!threads_.empty()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    std::unique_lock lock(mutex_);
    for (double left = seconds; RunOne(lock, std::max(0.0, left));) {
        left = seconds - double(SDL_GetPerformanceCounter() - start) / freq;
        // What is not divided (a picture's start: reading and parsing it; a cache file's writing)
        // is begun only in the first half of a slice, a band only when its least fits.
        if (left <= 0 || ((!banded_ || !stores_.empty()) && left < seconds / 2)) break;
        if (banded_ && left < banded_->secondsPerRow * banded_->LeastRows()) break;
    }
}

void RasterWorkers::WaitIdle() {
    std::unique_lock lock(mutex_);
    if (threads_.empty()) {
        while (RunOne(lock)) {}
        return;
    }
    done_.wait(lock, [&] { return ((queue_.empty() || Full()) && stores_.empty() && busy_ == 0) || threads_.empty(); });
}

// A worker starts a picture whenever the total is under the bound, so large ones can overshoot:
// with a bound of 100, 90 ready plus a new 150 makes 240, and the oldest go until at most 200 is
// left. A dropped picture is simply made again when taken.
void RasterWorkers::DropOldReadyLocked() {
    while (readyBytes_ > 2 * maxReadyBytes_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.state == State::Ready &&
                (oldest == entries_.end() || it->second.readyOrder < oldest->second.readyOrder))
                oldest = it;
        if (oldest == entries_.end()) return;
        readyBytes_ -= Bytes(oldest->second.result);
        if (oldest->second.result.surface) SDL_FreeSurface(oldest->second.result.surface);
        entries_.erase(oldest);
    }
}

void RasterWorkers::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (!queue_.empty() && !Full()) || !stores_.empty(); });
        // At the end only the cache files are finished, so the next start finds them.
        if (!RunOne(lock) && stopping_) return;
    }
}

bool RasterWorkers::RunOne(std::unique_lock<std::mutex>& lock, double seconds) {
    // Cache files first: each holds a whole picture until it is written.
    if (!stores_.empty()) {
        RasterResult r = std::move(stores_.front());
        stores_.pop_front();
        ++busy_;
        lock.unlock();
        cache_->Store(r.key, r.surface);
        SDL_FreeSurface(r.surface);
        lock.lock();
        --busy_;
        done_.notify_all();
        return true;
    }
    if (banded_) {
        RunBands(lock, seconds);
        return true;
    }
    if (queue_.empty() || Full() || stopping_) return false;
    Key key = std::move(queue_.front());
    queue_.pop_front();
    queuedBytes_ -= Bytes(key);
    auto it = entries_.find(key);
    if (it == entries_.end()) return true;
    it->second.state = State::Running;
    ++busy_;
    runningBytes_ += Bytes(key);
    lock.unlock();
    const Uint64 start = SDL_GetPerformanceCounter();
    RasterResult r;
    std::unique_ptr<Banded> bands;
    if (threads_.empty())
        bands = StartBands(key, &r);
    else
        r = LoadRaster(key.file, key.width, key.height, cache_, true);
    lock.lock();
    --busy_;
    if (!bands) {
        Complete(key, std::move(r));
        return true;
    }
    // Its first band in the time left.
    banded_ = std::move(bands);
    RunBands(lock, seconds - double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency()));
    return true;
}

void RasterWorkers::Complete(const Key& key, RasterResult r) {
    runningBytes_ -= Bytes(key);
    auto it = entries_.find(key);  // entries of other keys may have come and gone meanwhile
    if (it == entries_.end()) {
        if (r.surface) SDL_FreeSurface(r.surface);
        return;
    }
    it->second.state = State::Ready;
    it->second.readyOrder = readyCounter_++;
    readyBytes_ += Bytes(r);
    it->second.result = std::move(r);
    DropOldReadyLocked();
    done_.notify_all();
}

std::unique_ptr<RasterWorkers::Banded> RasterWorkers::StartBands(const Key& key, RasterResult* done) {
    auto b = std::make_unique<Banded>();
    *done = Lookup(key.file, key.width, key.height, nullptr, &b->text);
    if (!done->error.empty()) return nullptr;
    if (cache_) b->reading = cache_->StartLoad(done->key);
    if (!b->reading) {
        b->bands = SvgBands::Parse(std::move(b->text), key.width, key.height, &done->error);
        if (!b->bands) return nullptr;
    }
    b->key = key;
    b->result = std::move(*done);
    *done = RasterResult{};
    return b;
}

int RasterWorkers::Banded::LeastRows() const {
    // A band costs its rows and a pass over the picture's shapes: one of about this many pixels
    // takes a millisecond or less on a phone, and is where a picture's first band starts.
    constexpr int kBandPixels = 1 << 14;
    return std::max(8, kBandPixels / std::max(1, Surface()->w));
}

void RasterWorkers::RunBands(std::unique_lock<std::mutex>& lock, double seconds) {
    Banded& b = *banded_;
    lock.unlock();
    const SDL_Surface* s = b.Surface();
    const int least = b.LeastRows();
    int rows = s->h - b.RowsDone();
    if (seconds < kWhole) {
        // Rows cost more where a picture is busier: at most twice its largest band yet, in most
        // of the time left.
        rows = least;
        if (b.secondsPerRow > 0)
            rows = std::clamp(int(0.8 * std::max(0.0, seconds) / b.secondsPerRow), least,
                              std::max(least, 2 * b.largestRows));
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    const int before = b.RowsDone();
    if (b.reading && !b.reading->Next(rows)) {
        // A damaged cache file (removed): the picture is rasterised instead, from its first row.
        b.reading.reset();
        b.opaque = true;
        b.secondsPerRow = 0;
        b.largestRows = 0;
        std::string error;
        b.bands = SvgBands::Parse(std::move(b.text), b.key.width, b.key.height, &error);
        if (!b.bands) {
            b.result.error = error;
            const Key key = b.key;
            RasterResult r = std::move(b.result);
            lock.lock();
            banded_.reset();
            Complete(key, std::move(r));
            return;
        }
    } else if (b.bands) {
        b.bands->Next(rows);
    }
    const double took = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    if (b.RowsDone() > before) {
        b.largestRows = std::max(b.largestRows, b.RowsDone() - before);
        b.secondsPerRow = took / (b.RowsDone() - before);
        b.opaque = b.opaque && RowsOpaque(b.Surface(), before, b.RowsDone());
    }
    lock.lock();
    if (!b.Done()) return;
    // A fresh raster is written to the cache once the renderer is done with it (Finish), in a step
    // of its own.
    SDL_Surface* surface = b.reading ? b.reading->TakeSurface() : b.bands->TakeSurface();
    RasterResult r = b.reading ? std::move(b.result) : Made(std::move(b.result), surface, b.opaque, cache_, false);
    if (b.reading) {
        r.surface = surface;
        r.opaque = b.opaque;
    }
    const Key key = b.key;
    banded_.reset();
    Complete(key, std::move(r));
}

}  // namespace eng::render
