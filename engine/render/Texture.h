#pragma once
// The renderer's textures of pictures and texts, and how they are made. Where the pictures are
// drawn here rather than by the renderer (the headless software renderer), a texture also holds
// its own pixels in place and their runs, so that drawing reads them without a copy.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/render/SpanBlit.h"

namespace eng::render {

// A colour channel in 0..1 as a byte, rounded; not-a-number is 0.
Uint8 ToByte(float v);

struct Tex {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  // drawn untinted by alpha, it can be copied without blending
    long long drawnInFrame = -1;
    float middle = 0;  // text: rows from the top to the optical middle of its lines
    // Drawn here: the texture's own pixels (the software renderer keeps them in place) and their runs.
    const Uint32* pixels = nullptr;
    int pitch = 0;  // in pixels
    std::shared_ptr<const SpanTable> spans;
    size_t Bytes() const { return size_t(w) * h * 4 + (spans ? spans->Bytes() : 0); }
};

void DestroyTex(Tex& t);

// A picture's raster: the file and its size step.
struct ImageKey {
    std::string file;
    int step;
    // Spelt out: not every standard library the game builds with compares strings with <=>.
    bool operator<(const ImageKey& o) const { return std::tie(file, step) < std::tie(o.file, o.step); }
    bool operator==(const ImageKey& o) const { return std::tie(file, step) == std::tie(o.file, o.step); }
};

// Makes textures on the current renderer. direct: the pictures are drawn here, so textures keep
// their pixels readable in place.
struct TextureMaker {
    SDL_Renderer* renderer = nullptr;
    bool direct = false;

    // A texture of the surface (converted to ARGB8888 first, the software renderer's fast format);
    // opaque when unknown is worked out from the pixels. No texture, with the reason in *error,
    // when it cannot be made.
    Tex Make(SDL_Surface* s, std::string* error, std::optional<bool> opaque = std::nullopt) const;
    // An empty ARGB8888 texture of w x h for pixels given later (streaming where drawn here).
    Tex Empty(int w, int h, bool opaque) const;
    // Once its pixels are in: points t at them, with their runs, where drawn here; t is destroyed
    // when they are out of reach.
    void PixelsIn(Tex& t) const;
};

}  // namespace eng::render
