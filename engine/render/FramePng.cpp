#include "engine/render/FramePng.h"

#include "engine/render/PngFile.h"

namespace eng::render {

bool WriteFramePng(SDL_Renderer* renderer, SDL_Surface* direct, const std::string& file) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        SDL_Log("screenshot not written: %s (nothing to read)", file.c_str());
        return false;
    }
    // The software renderer's own surface is written as it is, without a copy of the frame;
    // its alpha changes no colour drawn later, and every frame clears or covers it.
    if (direct && (direct->w != w || direct->h != h || direct->format->format != SDL_PIXELFORMAT_ARGB8888))
        direct = nullptr;
    if (direct) SDL_RenderFlush(renderer);
    SDL_Surface* s = direct ? direct : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok =
        s && (direct || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0);
    // The screen shows no transparency; SDL's blending leaves the frame's alpha a step short
    // here and there.
    for (int y = 0; ok && y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    std::string error = ok ? "" : SDL_GetError();
    ok = ok && WritePngFile(file, s, &error);
    if (!ok) SDL_Log("screenshot not written: %s (%s)", file.c_str(), error.c_str());
    if (s && s != direct) SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng::render
