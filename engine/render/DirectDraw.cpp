/*
 * Writes pictures and fills directly into the target surface's pixels. Destinations are truncated
 * to whole pixels, then clipped, and queued renderer work is flushed before anything is written. A
 * true result means the request is dealt with, even if nothing was visible; false means nothing
 * was drawn.
 */
#include "engine/render/DirectDraw.h"

#include <algorithm>

#include "engine/render/SoftwareDraw.h"
#include "engine/render/SpanBlit.h"

namespace eng::render {
namespace {

// Cuts r down to what the surface and the clip let through; false when nothing is left.
bool Visible(const DirectTarget& to, SDL_Rect* r) {
    const SDL_Rect all{0, 0, to.surface->w, to.surface->h};
    if (!SDL_IntersectRect(r, &all, r)) return false;
    return !to.clip || SDL_IntersectRect(r, &*to.clip, r);
}

// Draws t into the surface through draw(surface, picture, clip); false when its pixels are out
// of reach.
template <class Draw> bool DrawHere(const DirectTarget& to, const Tex& t, Draw&& draw) {
    if (!to.surface || !t.pixels) return false;
    SDL_Rect clip{0, 0, to.surface->w, to.surface->h};
    if (!Visible(to, &clip)) return true;
    // SDL may still hold earlier draws in its queue; run later, they would land on top of this
    // one.
    SDL_RenderFlush(to.renderer);
    draw(to.surface, SpanPicture{t.pixels, t.w, t.h, t.pitch, t.spans.get()}, clip);
    return true;
}

}  // namespace

bool DrawDirect(const DirectTarget& to, const Tex& t, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod) {
    // Truncation turns x 10.7 into 10 and width 20.9 into 20.
    const SDL_Rect placed{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    return DrawHere(to, t, [&](SDL_Surface* s, const SpanPicture& p, const SDL_Rect& clip) {
        // The clip travels separately from placed, so cutting off an edge does not change the
        // stretch.
        DrawPicture(s, p, src, placed, clip, mod);
    });
}

bool DrawTurnedDirect(const DirectTarget& to, const Tex& t, const SDL_FRect& dst, float angleDeg,
                      const SDL_FPoint* centre, SDL_RendererFlip flip, SDL_Color mod) {
    const SDL_Rect placed{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    return DrawHere(to, t, [&](SDL_Surface* s, const SpanPicture& p, const SDL_Rect& clip) {
        // The default centre uses the untruncated size: a width of 21.5 turns about 10.75, though
        // placed is 21 wide.
        DrawRotated(s, p, placed, angleDeg, centre ? *centre : SDL_FPoint{dst.w / 2, dst.h / 2},
                    (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0, clip, mod);
    });
}

bool FillDirect(const DirectTarget& to, const RectF& dst, SDL_Color color) {
    if (!to.surface) return false;
    // A width of 0.4 truncates to 0 and is raised to 1, so thin fills stay visible.
    SDL_Rect r{int(dst.x), int(dst.y), std::max(1, int(dst.w)), std::max(1, int(dst.h))};
    if (Visible(to, &r)) {
        SDL_RenderFlush(to.renderer);
        BlendFill(to.surface, r, color);
    }
    return true;
}

}  // namespace eng::render
