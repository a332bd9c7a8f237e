// Every picture of the game rasterises to the same pixels whatever the memory the rasteriser is
// handed holds: pictures are made on the drawing thread or a worker, in this run or an earlier one
// (the disk cache), so a picture that read memory it never wrote would differ from run to run.
#include <SDL.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/RasterWorkers.h"

namespace fs = std::filesystem;

namespace {

struct Raster {
    int w = 0, h = 0;
    std::vector<Uint32> pixels;
    std::string error;
};

Raster Rasterise(const std::string& file, int w, int h) {
    eng::render::RasterResult r = eng::render::LoadRaster(file, w, h, nullptr, false);
    Raster out;
    out.error = r.error;
    if (!r.surface) return out;
    out.w = r.surface->w;
    out.h = r.surface->h;
    for (int y = 0; y < out.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(r.surface->pixels) + y * r.surface->pitch);
        out.pixels.insert(out.pixels.end(), row, row + out.w);
    }
    SDL_FreeSurface(r.surface);
    return out;
}

// glibc fills every block it hands out with this byte's complement (and freed ones with the byte).
class HeapFill {
public:
    explicit HeapFill(int byte) { mallopt(M_PERTURB, byte); }
    ~HeapFill() { mallopt(M_PERTURB, 0); }
};

}  // namespace

TEST(Pictures, EveryPictureRasterisesTheSameWhateverMemoryItIsGiven) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(ESCAPE_CONTENT_DIR) / "Images"))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 100u);

    for (const std::string& file : files) {
        float nw = 0, nh = 0;
        ASSERT_TRUE(eng::SvgNativeSize(file, &nw, &nh)) << file;
        // At its own size, or an eighth of a megapixel for the large ones (the suite stays quick).
        const float scale = std::min(1.0f, std::sqrt(float(1 << 17) / (nw * nh)));
        const int w = std::max(1, int(std::ceil(nw * scale))), h = std::max(1, int(std::ceil(nh * scale)));
        Raster here, there;
        {
            HeapFill fill(0x55);
            here = Rasterise(file, w, h);
        }
        {
            // On another thread, as a worker makes it.
            HeapFill fill(0xAA);
            std::thread([&] { there = Rasterise(file, w, h); }).join();
        }
        ASSERT_FALSE(here.pixels.empty()) << file << ": " << here.error;
        ASSERT_EQ(here.w, there.w) << file;
        ASSERT_EQ(here.h, there.h) << file;
        size_t differing = 0;
        for (size_t i = 0; i < here.pixels.size(); ++i) differing += here.pixels[i] != there.pixels[i];
        // Known cause: the rasteriser strokes the last dash of a stroke-dasharray from memory it
        // never set, so the game draws dashes as shapes.
        EXPECT_EQ(differing, 0u) << file << " at " << w << "x" << h;
    }
}
