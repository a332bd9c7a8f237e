#pragma once
// The last frame a Graphics drew, read back through SavePng (the path a screenshot takes), for
// tests that check pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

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

struct Pixels {
    int w = 0, h = 0;
    std::vector<Uint32> argb;
    Rgba At(int x, int y) const {
        Uint32 p = argb[size_t(y) * w + x];
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24)};
    }
};

// file: where the PNG goes on its way (removed afterwards).
inline Pixels Capture(eng::Graphics& g, const std::filesystem::path& file) {
    Pixels px;
    EXPECT_TRUE(g.SavePng(file.string()));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return px;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    px.w = s->w;
    px.h = s->h;
    px.argb.resize(size_t(px.w) * px.h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&px.argb[size_t(y) * px.w], static_cast<Uint8*>(s->pixels) + y * s->pitch, size_t(px.w) * 4);
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
    return px;
}
