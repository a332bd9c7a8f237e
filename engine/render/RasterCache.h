#pragma once
// Rasterised pictures kept on disk between runs, so that only the first start rasterises. A file
// is keyed by the picture's content (a hash of the SVG bytes) and the raster size, written
// atomically (temporary file, then rename) and checked when read: a damaged or truncated file is
// removed and reported as absent. The folder is kept under a byte bound, least recently used
// files going first. Safe to use from several threads and several processes at once.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;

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
    // Writes the pixels (ARGB8888); false when they could not be written (the game goes on without).
    bool Store(const RasterKey& key, SDL_Surface* argb);

    // Bytes of cache files in the folder as last counted (for tests and benchmarks).
    uint64_t DiskBytes();

private:
    void CountLocked();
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
