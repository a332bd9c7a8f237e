#pragma once
// Rasterised pictures kept on disk between runs, so that only the first start rasterises. A file
// is keyed by the picture's content (a hash of the SVG bytes) and the raster size, written
// atomically (temporary file, then rename) and checked when read: a damaged or truncated file is
// removed and reported as absent. The folder is kept under a byte bound, least recently used
// files going first. Safe to use from several threads and several processes at once.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;
struct ZSTD_DCtx_s;

namespace eng::render {

struct RasterKey {
    uint64_t contentHash = 0;
    uint64_t contentSize = 0;
    int width = 0, height = 0;  // the size asked of the rasteriser
};

uint64_t ContentHash(const void* data, size_t size);

class RasterCache {
public:
    // An empty folder turns the cache off. The folder is made when the first file is written.
    RasterCache(std::string folder, uint64_t maxBytes);
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    bool Enabled() const { return !folder_.empty(); }
    const std::string& Folder() const { return folder_; }
    std::string FileFor(const RasterKey& key) const;

    // The cached pixels (ARGB8888), or nullptr when there are none or the file is damaged.
    SDL_Surface* Load(const RasterKey& key);

    // A cached raster read a band of rows at a time, where one whole read may not hold up a frame.
    class Reading {
    public:
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        int Width() const;
        int Height() const;
        int RowsDone() const { return rowsDone_; }
        bool Done() const;
        // Unpacks the next `rows` rows (at least one); false when the file turns out damaged (it
        // is removed, as Load does).
        bool Next(int rows);
        // The pixels once the last row is in (nullptr before), the caller's from now on.
        SDL_Surface* TakeSurface();
        // The pixels being read (rows past RowsDone not yet); they stay the object's.
        const SDL_Surface* Surface() const { return surface_; }

    private:
        friend class RasterCache;
        Reading() = default;
        RasterCache* cache_ = nullptr;
        std::string file_, bytes_;
        size_t payloadAt_ = 0;
        ::ZSTD_DCtx_s* stream_ = nullptr;
        SDL_Surface* surface_ = nullptr;
        int rowsDone_ = 0;
    };
    // The cached raster to be read a band at a time; nullptr when there is none or its file is
    // damaged (removed).
    std::unique_ptr<Reading> StartLoad(const RasterKey& key);
    // Writes the pixels (ARGB8888); false when they could not be written (the game goes on without).
    bool Store(const RasterKey& key, SDL_Surface* argb);

    // Bytes of cache files in the folder as last counted (for tests and benchmarks).
    uint64_t DiskBytes();

private:
    void CountLocked();
    void Damaged(const std::string& file, size_t bytes, const char* why);
    void TrimLocked();

    std::string folder_;
    uint64_t maxBytes_;
    std::mutex mutex_;
    bool counted_ = false;
    uint64_t diskBytes_ = 0;
};

// The game's cache folder: $XDG_CACHE_HOME/<organisation>/<application>, else
// ~/.cache/<organisation>/<application>; where neither exists, a "cache" folder in SDL's user data
// folder. Empty when there is none.
std::string DefaultCacheFolder(const std::string& organisation, const std::string& application);

}  // namespace eng::render
