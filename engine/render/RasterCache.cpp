/*
 * Keeps rasterised pictures on disk, a file for each picture content and requested size: an
 * 80-byte header followed by the ARGB8888 pixels as one zstd frame. StartLoad checks the whole
 * file before unpacking and returns a Reading, which unpacks a band of rows at a time; Load does
 * both in one step. Store writes under a temporary name and renames, so a reader never opens a
 * half-written picture. A running byte total, guarded by mutex_, decides when old files are
 * trimmed, and a completed read renews the file's time, which sets the trimming order.
 */
#include "engine/render/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/platform/RegularFile.h"
#include "engine/platform/UserHome.h"

namespace fs = std::filesystem;

namespace eng::render {
namespace {

// Bumped whenever the file layout changes; the rasteriser's version is part of every file too,
// so an updated library never serves pictures rasterised by the old one.
constexpr uint32_t kFormatVersion = 1;
// Has no terminating zero, so it is copied and compared by size, never as a string.
constexpr char kMagic[8] = {'E', 'S', 'C', 'R', 'A', 'S', 'T', 'R'};
constexpr const char* kSuffix = ".raster";
// Checked before the surface is allocated: at 4 bytes a pixel it allows 256 MiB at most.
constexpr int64_t kMaxPixels = int64_t(8192) * 8192;

// Copied to and from the file as raw memory, so the layout is the format. The 8 magic bytes, eight
// 32-bit fields and five 64-bit fields make 80 with no padding; reserved fills the gap that would
// otherwise come before contentHash. Any change here needs a new kFormatVersion.
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t rasteriser;
    uint32_t pixelFormat;
    uint32_t requestW, requestH;
    uint32_t width, height;
    uint32_t reserved;
    uint64_t contentHash, contentSize;
    uint64_t payloadSize;
    uint64_t payloadHash;
    uint64_t headerHash;  // of the fields above
};
static_assert(sizeof(Header) == 80);

// Asks the library loaded at run time, not the headers built against. Parts 1, 2 and 3 pack to
// 0x10203.
uint32_t RasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    return uint32_t(v->major) << 16 | uint32_t(v->minor) << 8 | v->patch;
}

// The payload must already be packed, since its hash goes in. headerHash is set last because it
// covers every byte before it. The requested size is kept beside the real one, as the two may
// differ.
Header MakeHeader(const RasterKey& key, int width, int height, const char* payload, uint64_t payloadSize) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kFormatVersion;
    h.rasteriser = RasteriserVersion();
    h.pixelFormat = SDL_PIXELFORMAT_ARGB8888;
    h.requestW = uint32_t(key.width);
    h.requestH = uint32_t(key.height);
    h.width = uint32_t(width);
    h.height = uint32_t(height);
    h.contentHash = key.contentHash;
    h.contentSize = key.contentSize;
    h.payloadSize = payloadSize;
    h.payloadHash = ContentHash(payload, payloadSize);
    h.headerHash = ContentHash(&h, offsetof(Header, headerHash));
    return h;
}

// The process id separates processes and the counter separates threads. The .tmp ending keeps the
// file out of the byte total and lets TrimLocked find abandoned ones.
std::string TempName(const std::string& file) {
    static std::atomic<unsigned> counter{0};
    return file + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

}  // namespace

// Used for pictures, payloads and headers alike; changing it makes every stored file fail its
// check. Empty data gives the starting value.
uint64_t ContentHash(const void* data, size_t size) {
    // FNV-1a, 64 bits.
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

RasterCache::RasterCache(std::string folder, uint64_t maxBytes) : folder_(std::move(folder)), maxBytes_(maxBytes) {}

// A content size of 4096 requested at 256 x 128 ends in "-1000-256x128.raster", the content size
// being in hex. The longest name before the suffix is 57 characters, which fits the buffer.
std::string RasterCache::FileFor(const RasterKey& key) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%llx-%dx%d", static_cast<unsigned long long>(key.contentHash),
                  static_cast<unsigned long long>(key.contentSize), key.width, key.height);
    return (fs::path(folder_) / (std::string(name) + kSuffix)).string();
}

// Takes mutex_ itself, so it must not be called with the lock held. The subtraction is capped
// because the total is still 0 until the folder is first counted.
void RasterCache::Damaged(const std::string& file, size_t bytes, const char* why) {
    SDL_Log("picture cache file %s ignored (%s); it is made again", file.c_str(), why);
    std::error_code ec;
    fs::remove(file, ec);
    std::lock_guard lock(mutex_);
    diskBytes_ -= std::min<uint64_t>(diskBytes_, bytes);
}

// The caller owns the returned surface. Asking for the full height unpacks everything in one call.
SDL_Surface* RasterCache::Load(const RasterKey& key) {
    std::unique_ptr<Reading> r = StartLoad(key);
    if (!r || !r->Next(r->Height())) return nullptr;
    return r->TakeSurface();
}

// nullptr means the picture has to be rasterised again, whatever the cause. The checks run from
// the outside in: header, version, key, dimensions, then pixels, so that no field is relied on
// before the header's hash has matched.
std::unique_ptr<RasterCache::Reading> RasterCache::StartLoad(const RasterKey& key) {
    if (!Enabled()) return nullptr;
    const std::string file = FileFor(key);
    std::string bytes;
    switch (ReadRegularFile(file, &bytes)) {
        case FileRead::Ok: break;
        case FileRead::NotAFile: {
            // Removed where it can be (an empty folder, a FIFO), so the picture can be stored again.
            std::error_code ec;
            const bool removed = fs::remove(file, ec);
            SDL_Log("picture cache %s is not a regular file: skipped%s", file.c_str(),
                    removed ? " and removed" : " (it cannot be removed)");
            return nullptr;
        }
        case FileRead::Missing:
        case FileRead::Failed: return nullptr;  // not cached yet, or unreadable: made again
    }
    auto damaged = [&](const char* why) -> std::unique_ptr<Reading> {
        Damaged(file, bytes.size(), why);
        return nullptr;
    };
    Header h;
    if (bytes.size() < sizeof h) return damaged("truncated header");
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.headerHash != ContentHash(&h, offsetof(Header, headerHash)))
        return damaged("damaged header");
    // An older layout or rasteriser: stale rather than damaged, but replaced all the same.
    if (h.version != kFormatVersion || h.rasteriser != RasteriserVersion() || h.pixelFormat != SDL_PIXELFORMAT_ARGB8888)
        return damaged("made by another version");
    if (h.contentHash != key.contentHash || h.contentSize != key.contentSize || h.requestW != uint32_t(key.width) ||
        h.requestH != uint32_t(key.height))
        return damaged("holds another picture");
    if (h.width == 0 || h.height == 0 || int64_t(h.width) * h.height > kMaxPixels) return damaged("bad size");
    // Cannot wrap, as the file is known to hold a full header. Extra bytes at the end are refused
    // too.
    if (h.payloadSize != bytes.size() - sizeof h) return damaged("truncated pixels");
    const char* payload = bytes.data() + sizeof h;
    // A picture of 100 x 50 must unpack to exactly 20000 bytes. When zstd reports an unknown size
    // or an error, the value is far above any size allowed here, so it fails the comparison.
    const size_t rawSize = size_t(h.width) * h.height * 4;
    if (h.payloadHash != ContentHash(payload, h.payloadSize) ||
        ZSTD_getFrameContentSize(payload, h.payloadSize) != rawSize)
        return damaged("damaged pixels");
    std::unique_ptr<Reading> r(new Reading);
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(h.width), int(h.height), 32, SDL_PIXELFORMAT_ARGB8888);
    r->stream_ = ZSTD_createDCtx();
    // Running out of memory says nothing about the file, so it is kept; the Reading's destructor
    // frees whichever part was made.
    if (!r->surface_ || !r->stream_) return nullptr;
    // Next reports damage through this pointer, so the cache must outlive its readings.
    r->cache_ = this;
    r->file_ = file;
    r->bytes_ = std::move(bytes);
    r->payloadAt_ = sizeof h;
    return r;
}

RasterCache::Reading::~Reading() {
    if (stream_) ZSTD_freeDCtx(stream_);
    if (surface_) SDL_FreeSurface(surface_);
}

int RasterCache::Reading::Width() const { return surface_ ? surface_->w : 0; }
int RasterCache::Reading::Height() const { return surface_ ? surface_->h : 0; }
// Also true once the surface has been taken or dropped as damaged, so it does not by itself mean
// success.
bool RasterCache::Reading::Done() const { return !surface_ || rowsDone_ >= surface_->h; }

// Unpacks at least one row and stops at the bottom: with 90 of 100 rows done, asking for 30 gives
// 10. Returns false when the data is damaged or the surface is gone.
bool RasterCache::Reading::Next(int rows) {
    if (Done()) return surface_ != nullptr;
    const int bottom = std::min(surface_->h, rowsDone_ + std::max(1, rows));
    // 32-bit rows have no padding: the pixels are one run, as they were packed.
    const size_t rowBytes = size_t(surface_->w) * 4;
    // The output ends at this band's last row, which makes zstd pause there and keep its state in
    // stream_. For a width of 100, rows 10 to 19 fill bytes 4000 to 7999.
    ZSTD_outBuffer out{surface_->pixels, rowBytes * size_t(bottom), rowBytes * size_t(rowsDone_)};
    ZSTD_inBuffer in{bytes_.data(), bytes_.size(), payloadAt_};
    // The frame's end (and its checksum) is read with the last row.
    const bool last = bottom == surface_->h;
    size_t left = 1;
    for (;;) {
        const size_t inBefore = in.pos, outBefore = out.pos;
        left = ZSTD_decompressStream(stream_, &out, &in);
        // A middle band is finished when its rows are full. The last one must also see 0 from
        // zstd, which means the frame has ended.
        if (ZSTD_isError(left) || (out.pos == out.size && (!last || left == 0))) break;
        if (out.pos == outBefore && in.pos == inBefore) break;  // no progress: cut short
    }
    payloadAt_ = in.pos;
    if (ZSTD_isError(left) || out.pos != out.size || (last && (left != 0 || in.pos != in.size))) {
        cache_->Damaged(file_, bytes_.size(), "damaged pixels");
        SDL_FreeSurface(surface_);
        // A null surface marks the reading as failed, so later calls to Next and TakeSurface fail
        // too.
        surface_ = nullptr;
        return false;
    }
    rowsDone_ = bottom;
    if (last) {
        // Least recently used goes first when the folder is trimmed.
        std::error_code ec;
        // A failure is ignored: it only leaves the file earlier in the trimming order.
        fs::last_write_time(file_, fs::file_time_type::clock::now(), ec);
    }
    return true;
}

// Hands the surface to the caller, who must free it. Gives nullptr while rows are still missing.
SDL_Surface* RasterCache::Reading::TakeSurface() {
    if (!surface_ || !Done()) return nullptr;
    SDL_Surface* s = surface_;
    surface_ = nullptr;
    return s;
}

// The surface stays the caller's. False means nothing was stored under the picture's name by this
// call.
bool RasterCache::Store(const RasterKey& key, SDL_Surface* argb) {
    if (!Enabled() || !argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const size_t rowBytes = size_t(argb->w) * 4;
    const size_t rawSize = rowBytes * argb->h;
    std::string packed;
    const void* raw = argb->pixels;
    // Rows with padding are first copied together, since Reading expects them as one run.
    if (argb->pitch != int(rowBytes)) {
        packed.resize(rawSize);
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(packed.data() + y * rowBytes, static_cast<const char*>(argb->pixels) + size_t(y) * argb->pitch,
                        rowBytes);
        raw = packed.data();
    }
    // Left uninitialised: only the packed bytes are ever touched (pictures pack to a few percent).
    const size_t bound = sizeof(Header) + ZSTD_compressBound(rawSize);
    // Room for the header is left in front, so header and pixels go out in a single write.
    std::unique_ptr<char[]> buffer(new char[bound]);
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    if (!cctx) return false;
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 1);
    // No checksum of the unpacked pixels: the header's hash of the packed bytes finds a damaged
    // file, and the checksum was half the time of a read on the web page's main thread.
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 0);
    // Packing in one call records the unpacked size in the frame, which StartLoad compares with
    // the dimensions.
    const size_t n = ZSTD_compress2(cctx, buffer.get() + sizeof(Header), bound - sizeof(Header), raw, rawSize);
    ZSTD_freeCCtx(cctx);
    if (ZSTD_isError(n)) return false;
    // Made only now because it needs the packed size and hash.
    const Header h = MakeHeader(key, argb->w, argb->h, buffer.get() + sizeof(Header), n);
    std::memcpy(buffer.get(), &h, sizeof h);
    const std::string_view out(buffer.get(), sizeof h + n);

    std::error_code ec;
    // The error is not checked here: without the folder, opening the temporary file fails.
    fs::create_directories(folder_, ec);
    const std::string file = FileFor(key);
    const std::string temp = TempName(file);
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f || !f.write(out.data(), std::streamsize(out.size())) || !f.flush()) {
            f.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // The temporary file is in the same folder, so this is a plain rename that replaces an older
    // file of that name in one step.
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    // Taken only after packing and writing, so threads storing pictures wait for each other just
    // for the bookkeeping.
    std::lock_guard lock(mutex_);
    if (!counted_)
        CountLocked();  // counts the new file too
    else
        diskBytes_ += out.size();
    if (diskBytes_ > maxBytes_) TrimLocked();
    return true;
}

// Walks the folder on each call instead of using the running total, so it also sees what other
// processes did.
uint64_t RasterCache::DiskBytes() {
    std::lock_guard lock(mutex_);
    CountLocked();
    return diskBytes_;
}

// Needs mutex_ held. A folder that does not exist counts as 0 bytes.
void RasterCache::CountLocked() {
    counted_ = true;
    diskBytes_ = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != kSuffix) continue;
        std::error_code sizeError;
        const auto size = it->file_size(sizeError);
        if (!sizeError) diskBytes_ += size;
    }
}

// Down to three quarters of the bound, so that not every new file trims again. Other processes
// may be trimming too: files that vanish meanwhile are skipped.
void RasterCache::TrimLocked() {
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        uint64_t size;
    };
    std::vector<Entry> files;
    std::error_code ec;
    // A younger temporary file may still be being written by another process, so it is left alone.
    const auto staleTemp = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e1, e2;
        const auto used = it->last_write_time(e1);
        const auto size = it->file_size(e2);
        if (e1 || e2) continue;
        if (it->path().extension() == ".tmp") {
            if (used < staleTemp) fs::remove(it->path(), e1);  // left by a run that was killed
            continue;
        }
        if (it->path().extension() == kSuffix) files.push_back({it->path(), used, size});
    }
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    // The total is rebuilt from the files just listed, which corrects any drift in the running
    // count.
    diskBytes_ = 0;
    for (const Entry& e : files) diskBytes_ += e.size;
    // With a bound of 400 MB, files go, least recently used first, until 300 MB or less remain.
    const uint64_t target = maxBytes_ / 4 * 3;
    for (const Entry& e : files) {
        if (diskBytes_ <= target) break;
        std::error_code re;
        // remove gives false without an error when the file has already vanished; its bytes are
        // gone all the same, so they are subtracted. A file that cannot be removed stays counted.
        if (fs::remove(e.path, re) || !re) diskBytes_ -= e.size;
    }
}

std::string DefaultCacheFolder(const std::string& organisation, const std::string& application) {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative path is ignored, as it would move the cache with the working directory.
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / organisation / application).string();
    if (const std::string home = UserHomeFolder(); !home.empty())
        return (fs::path(home) / ".cache" / organisation / application).string();
#endif
    // Reached on other platforms, and on Linux when no home folder is known. The string is SDL's
    // and is freed after copying; an empty result means no folder was found.
    char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!pref) return "";
    std::string folder = (fs::path(pref) / "cache").string();
    SDL_free(pref);
    return folder;
}

}  // namespace eng::render
