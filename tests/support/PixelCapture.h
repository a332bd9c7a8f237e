#pragma once
// What a headless Graphics drew, read back through SavePng (the path a screenshot takes), and
// colours compared with a tolerance.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"

struct Rgba {
    int r, g, b, a;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

struct PixelGrid {
    int w = 0, h = 0;
    std::vector<Uint32> argb;
    Rgba At(int x, int y) const {
        Uint32 p = argb[size_t(y) * w + x];
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24)};
    }
};

// The last frame (BeginFrame..EndFrame) of g; file: where the PNG goes on its way (removed afterwards).
inline PixelGrid Capture(eng::Graphics& g, const std::filesystem::path& file) {
    PixelGrid px;
    EXPECT_TRUE(g.SavePng(file.string()));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (!loaded) return px;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    px.w = s->w;
    px.h = s->h;
    px.argb.resize(size_t(px.w) * px.h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&px.argb[size_t(y) * px.w], static_cast<Uint8*>(s->pixels) + y * s->pitch, size_t(px.w) * 4);
    SDL_FreeSurface(s);
    return px;
}

inline PixelGrid Capture(eng::Graphics& g) {
    static int counter = 0;
    return Capture(g, std::filesystem::temp_directory_path() /
                          ("capture_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".png"));
}

inline bool Near(const Rgba& a, const Rgba& b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// A headless surface of w x h pixels.
inline std::unique_ptr<eng::Graphics> Headless(int w, int h, const std::string& fontFile = "") {
    eng::GraphicsConfig c;
    c.headless = true;
    c.width = w;
    c.height = h;
    c.fontFile = fontFile;
    std::string error;
    auto g = eng::Graphics::Create(c, &error);
    EXPECT_TRUE(g) << error;
    return g;
}
