/*
 * Turns surfaces into SDL textures that blend and filter linearly. Make takes a finished surface
 * in one go, while Empty returns a blank texture whose pixels the caller fills before calling
 * PixelsIn. With direct set, both routes end in AdoptPixels, which records where the pixels lie
 * and builds their runs. A null texture in the result signals failure.
 */
#include "engine/render/Texture.h"

#include <cmath>

#include "engine/render/RasterWorkers.h"

namespace eng::render {
namespace {

void SetDrawModes(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

// Points t at its streaming texture's pixels, with their runs: the software renderer keeps a
// streaming texture's pixels in place, and locking it hands them out without a copy.
void AdoptPixels(Tex& t) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) != 0) {
        DestroyTex(t);
        return;
    }
    SDL_UnlockTexture(t.texture);
    t.pixels = static_cast<const Uint32*>(pixels);
    // SDL gives the pitch in bytes and a pixel takes 4, so 256 bytes become a pitch of 64.
    t.pitch = pitch / 4;
    // The runs describe the pixels as they stand now, so the picture, w and h must be in place
    // first.
    t.spans = std::make_shared<const SpanTable>(t.pixels, t.w, t.h, t.pitch);
}

}  // namespace

Uint8 ToByte(float v) {
    // The negated test also catches not-a-number, which fails every comparison. A v of 0.5 passes
    // on to 127.5 and rounds to 128.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return Uint8(std::lround(v * 255.0f));
}

void DestroyTex(Tex& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

Tex TextureMaker::Make(SDL_Surface* s, std::string* error, std::optional<bool> opaque) const {
    Tex t;
    // In the output's own format the software renderer blits and scales on its fast paths.
    SDL_Surface* converted = nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (converted) s = converted;
    }
    if (direct) {
        t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
        t.w = s->w;
        t.h = s->h;
        if (!t.texture || SDL_UpdateTexture(t.texture, nullptr, s->pixels, s->pitch) != 0) {
            DestroyTex(t);
        } else {
            AdoptPixels(t);
        }
    } else {
        t.texture = SDL_CreateTextureFromSurface(renderer, s);
    }
    // AdoptPixels may have destroyed the texture, so success is tested again here.
    if (t.texture) {
        t.w = s->w;
        t.h = s->h;
        t.opaque = opaque ? *opaque : IsOpaque(s);
    } else {
        *error = SDL_GetError();
    }
    if (converted) SDL_FreeSurface(converted);
    if (!t.texture) return t;
    SetDrawModes(t.texture);
    return t;
}

Tex TextureMaker::Empty(int w, int h, bool opaque) const {
    Tex t;
    const int access = direct ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h);
    if (!t.texture) return t;
    t.w = w;
    t.h = h;
    t.opaque = opaque;
    SetDrawModes(t.texture);
    return t;
}

void TextureMaker::PixelsIn(Tex& t) const {
    if (direct) AdoptPixels(t);
}

}  // namespace eng::render
