#pragma once
// Pictures drawn straight into a 32-bit ARGB surface, as SDL's software renderer would draw them
// but without its per-pixel loops: each row of a picture is cut once into runs, so that its fully
// transparent pixels are skipped, its opaque ones copied, and only the rest blended. Colour and
// alpha modulation are applied while drawing.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng::render {

// Each row of a picture as runs left to right; the pixels between runs are fully transparent.
class SpanTable {
public:
    struct Run {
        int x0, x1;   // x0 <= x < x1
        bool opaque;  // every pixel of the run opaque; else it holds some that must be blended
    };
    // pixels: w x h ARGB with straight alpha, pitch in pixels.
    SpanTable(const Uint32* pixels, int w, int h, int pitch);

    const Run* begin(int y) const { return runs_.data() + rowStart_[size_t(y)]; }
    const Run* end(int y) const { return runs_.data() + rowStart_[size_t(y) + 1]; }
    size_t Bytes() const { return runs_.size() * sizeof(Run) + rowStart_.size() * sizeof(uint32_t); }

private:
    std::vector<Run> runs_;
    std::vector<uint32_t> rowStart_;  // h + 1 offsets into runs_
};

// A picture's pixels (ARGB, straight alpha, pitch in pixels) and their runs.
struct SpanPicture {
    const Uint32* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
    const SpanTable* spans = nullptr;
};

// Draws the src rectangle of the picture onto dst as the software renderer places a copy (dst in
// whole pixels, every pixel cut by clip, which lies inside the surface): unscaled when the sizes
// match, else stretched with the renderer's bilinear filter. Colours are modulated by mod first
// (channel * mod / 255), then blended over the surface. A cut keeps pixels outside it unchanged
// without moving any inside (the clip cuts a stretch's source in proportion, as the renderer does).
void DrawPicture(SDL_Surface* target, const SpanPicture& picture, const SDL_Rect& src, const SDL_Rect& dst,
                 const SDL_Rect& clip, SDL_Color mod, const SDL_Rect* cut = nullptr);

// The whole picture stretched to dst, mirrored, and turned clockwise by angleDeg about centre (relative
// to dst), with the renderer's sampling: bilinear between the four nearest pixels, exact at quarter
// turns. Modulated and blended as DrawPicture does.
void DrawRotated(SDL_Surface* target, const SpanPicture& picture, const SDL_Rect& dst, double angleDeg,
                 SDL_FPoint centre, bool flipX, bool flipY, const SDL_Rect& clip, SDL_Color mod);

// Rows of the picture stretched to w x h with the renderer's bilinear filter.
void Stretch(const SpanPicture& picture, int w, int h, Uint32* out);

}  // namespace eng::render
