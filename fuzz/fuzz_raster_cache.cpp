// A picture-cache file on any bytes, read back as the next start would. The first byte picks the
// file: the rest of the input as it is, or a real cache file with the input laid over it as a
// damaged disk would (a byte changed at each of the input's offset/value pairs, and an odd last
// byte cutting the file short).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/RasterCache.h"
#include "fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto folder = fuzz::TempDir() / "rasters";
    std::filesystem::remove_all(folder);
    eng::render::RasterCache cache(folder.string(), 1 << 20);
    const eng::render::RasterKey key{0x5eed, 1234, 8, 6};
    const std::string file = cache.FileFor(key);
    if (data[0] & 1) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return 0;
        std::memset(s->pixels, data[0], size_t(s->pitch) * 6);
        const bool stored = cache.Store(key, s);
        SDL_FreeSurface(s);
        if (!stored) return 0;
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (bytes.empty()) return 0;
        size_t i = 1;
        for (; i + 1 < size; i += 2) bytes[data[i] % bytes.size()] = static_cast<char>(data[i + 1]);
        if (i < size) bytes.resize(data[i] % bytes.size());
        fuzz::WriteFile(file, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } else {
        fuzz::WriteFile(file, data + 1, size - 1);
    }
    if (SDL_Surface* s = cache.Load(key)) SDL_FreeSurface(s);
    return 0;
}
