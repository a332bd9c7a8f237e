#pragma once
// Fast paths for SDL's software renderer, which blends a rectangle fill, a copy whose colour or alpha
// is modulated, and any half-transparent pixel in plain per-pixel C code, several times slower than
// copying a picture.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/LruCache.h"

namespace eng::render {

// Copies of textures' pixels with a colour and alpha modulation baked in, one per texture, remade
// only when the modulation changes; as a texture too when one is asked for.
class TintedCopies {
public:
    explicit TintedCopies(size_t capacityBytes);
    TintedCopies(const TintedCopies&) = delete;
    TintedCopies& operator=(const TintedCopies&) = delete;

    struct Tinted {
        const Uint32* pixels = nullptr;  // w x h, ARGB with straight alpha
        SDL_Texture* texture = nullptr;  // to be drawn with no modulation of its own
    };
    // The copy of base (w x h pixels, identified by id for as long as it lives) modulated by mod.
    // Empty when it cannot be made.
    Tinted Get(SDL_Renderer* renderer, SDL_Texture* base, uint64_t id, int w, int h, SDL_Color mod, bool asTexture);
    void Clear() { copies_.Clear(); }

private:
    struct Copy {
        std::vector<Uint32> source, modulated;
        Uint32 mod = 0;
        SDL_Texture* texture = nullptr;
        bool textureCurrent = false;
    };
    static bool ReadBack(SDL_Renderer* renderer, SDL_Texture* base, int w, int h, std::vector<Uint32>* out);

    LruCache<uint64_t, Copy> copies_;
};

// Blending straight into a 32-bit ARGB surface, four pixels at a time: each channel becomes
// (source * alpha + destination * (255 - alpha)) / 255, and alpha a + da * (255 - a) / 255, the
// results of SDL's blend within one step of rounding. Rectangles must lie inside the surface.
void BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);
// Source pixels (ARGB, straight alpha, pitch in pixels) blended onto rect of the surface.
void BlendPixels(SDL_Surface* surface, const SDL_Rect& rect, const Uint32* source, int sourcePitch);

}  // namespace eng::render
