#pragma once
// The headless software renderer's pictures and half-transparent fills drawn here, straight into
// its surface through the span blitters, instead of by SDL's per-pixel loops: the same pixels as
// the renderer draws, placed as it places them.
#include <SDL.h>

#include <optional>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace eng::render {

// The renderer's own surface (nullptr: its pixels are out of reach, nothing is drawn here) and
// the clip set on it.
struct DirectTarget {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    const std::optional<SDL_Rect>& clip;
    // Where pixels may change, when a frame is drawn again only in part: unlike the clip it moves
    // no picture's pixels, so the part is the same pixels as the whole frame there.
    const std::optional<SDL_Rect>& cut;
};

// The src part of an upright picture stretched to dst as the renderer places a copy (truncated);
// false when the picture is not drawn here.
bool DrawDirect(const DirectTarget& to, const Tex& t, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod);

// As DrawDirect for the whole picture turned clockwise by angleDeg about centre (relative to dst;
// its middle when none) or mirrored.
bool DrawTurnedDirect(const DirectTarget& to, const Tex& t, const SDL_FRect& dst, float angleDeg,
                      const SDL_FPoint* centre, SDL_RendererFlip flip, SDL_Color mod);

// A fill blended where the renderer puts one (truncated, at least a pixel each way); false when
// not drawn here.
bool FillDirect(const DirectTarget& to, const RectF& dst, SDL_Color color);

}  // namespace eng::render
