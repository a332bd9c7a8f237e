// Pictures made a band of rows at a time (the web page's way: there one picture may not hold up a
// frame) are the pixels SDL2_image makes of the whole picture at once, whatever the bands.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/RasterWorkers.h"
#include "engine/render/SvgBands.h"
#include "GfxData.h"

using namespace eng::render;

namespace {

std::string Content(const std::string& name) { return std::string(ESCAPE_SOURCE_DIR) + "/content/Images/" + name; }

std::string Text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Rows of ARGB8888 pixels, without the pitch's padding.
std::vector<Uint32> Argb(SDL_Surface* s) {
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + size_t(y) * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// The first pixel that differs, as "x,y: banded vs whole", or empty.
std::string FirstDifference(const std::vector<Uint32>& banded, const std::vector<Uint32>& whole, int width) {
    for (size_t i = 0; i < whole.size() && i < banded.size(); ++i)
        if (banded[i] != whole[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "%zu,%zu: %08x vs %08x", i % size_t(width), i / size_t(width), banded[i],
                          whole[i]);
            return text;
        }
    return banded.size() == whole.size() ? "" : "sizes differ";
}

struct Picture {
    std::string file;
    int width, height;  // asked of the rasteriser
};

TEST(SvgBands, AnyBandsMakeTheWholePicturesPixels) {
    // A story page and a room at their sizes on a 1080-wide screen, pictures with gradients,
    // strokes and transparency, and a size whose aspect differs from the picture's.
    const std::vector<Picture> pictures = {
        {Content("Story_Texture/Ending2.svg"), 1000, 1400},
        {Content("Room_Texture1/Room1_Bg.svg"), 1080, 1440},
        {Content("Story_Texture/Opening2.svg"), 250, 350},
        {GfxData("bench_room.svg"), 300, 220},
        {GfxData("bench_panel.svg"), 240, 333},
        {GfxData("critter.svg"), 97, 61},
    };
    // Band heights: single rows, odd ones, one larger than the picture, and a changing series as
    // the frame budget gives.
    const std::vector<std::vector<int>> bandSeries = {{1}, {7}, {61}, {100000}, {3, 40, 1, 17, 250, 2}};
    for (const Picture& p : pictures) {
        RasterResult whole = LoadRaster(p.file, p.width, p.height, nullptr, false);
        ASSERT_NE(whole.surface, nullptr) << p.file << ": " << whole.error;
        const std::vector<Uint32> expected = Argb(whole.surface);
        for (const auto& series : bandSeries) {
            // Single rows of the large pictures cost seconds: the small ones show them.
            if (series == std::vector<int>{1} && p.width * p.height > 400 * 400) continue;
            std::string error;
            auto bands = SvgBands::Parse(Text(p.file), p.width, p.height, &error);
            ASSERT_TRUE(bands) << p.file << ": " << error;
            EXPECT_EQ(bands->Width(), whole.surface->w) << p.file;
            EXPECT_EQ(bands->Height(), whole.surface->h) << p.file;
            EXPECT_EQ(bands->TakeSurface(), nullptr) << "nothing to take before the last band";
            int bandsMade = 0;
            for (size_t i = 0; !bands->Done(); ++i, ++bandsMade) bands->Next(series[i % series.size()]);
            EXPECT_EQ(bands->RowsDone(), whole.surface->h);
            if (series.front() < whole.surface->h) EXPECT_GT(bandsMade, 1) << p.file;
            SDL_Surface* made = bands->TakeSurface();
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(IsOpaque(made), whole.opaque) << p.file;
            EXPECT_EQ(made->format->format, Uint32(SDL_PIXELFORMAT_ARGB8888));
            EXPECT_EQ(FirstDifference(Argb(made), expected, made->w), "")
                << p.file << " at " << p.width << "x" << p.height << " in bands of " << series.front() << "...";
            SDL_FreeSurface(made);
        }
        SDL_FreeSurface(whole.surface);
    }
}

TEST(SvgBands, WhatIsNoPictureSaysSo) {
    for (const std::string text : {std::string(""), std::string("not a picture"), Text(GfxData("broken.svg"))}) {
        std::string error;
        EXPECT_FALSE(SvgBands::Parse(text, 64, 64, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
