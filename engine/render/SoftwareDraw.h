#pragma once
// Blending straight into 32-bit ARGB pixels, four at a time, where SDL's software renderer blends a
// fill, a modulated copy and every half-transparent pixel in plain per-pixel C code.
//
// Modulation first makes each channel channel * mod / 255 (truncated, as SDL does). Blending then
// makes each colour channel (source * alpha + destination * (255 - alpha)) / 255 and alpha
// alpha + destination alpha * (255 - alpha) / 255, rounded: SDL's blend within one step of rounding.
#include <SDL.h>

#include "engine/render/SimdDispatch.h"

namespace eng::render {

inline bool Modulates(SDL_Color mod) { return (mod.r & mod.g & mod.b & mod.a) != 255; }

// Row y of a 32-bit surface.
inline Uint32* SurfaceRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + size_t(y) * surface->pitch);
}

// A rectangle of the surface (inside it) blended with a colour.
void BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);

// n source pixels (straight alpha) modulated by mod and blended over dst.
void BlendRow(Uint32* dst, const Uint32* src, int n, SDL_Color mod);

// As BlendRow, for source pixels that are all opaque: under an opaque mod they are only copied.
void CopyOpaqueRow(Uint32* dst, const Uint32* src, int n, SDL_Color mod);

}  // namespace eng::render
