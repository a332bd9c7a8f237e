/*
 * Turns SVG text into an ARGB8888 surface a few rows per call. Parse fixes the scale and allocates
 * the surface, each Next rasterises the rows from rowsDone_ on into a temporary buffer and
 * converts them into place, and TakeSurface hands the surface over once rowsDone_ reaches its
 * height. The parsed picture is kept until the destructor, since every band is drawn from it.
 */
#include "engine/render/SvgBands.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/render/SvgBandRaster.h"

namespace eng::render {

std::unique_ptr<SvgBands> SvgBands::Parse(std::string text, int width, int height, std::string* error) {
    std::unique_ptr<SvgBands> b(new SvgBands);
    EscapeSvg* svg = escape_svg_parse(text.data());  // text ends in its own NUL
    if (!svg) {
        if (error) *error = "Couldn't parse SVG image";
        return nullptr;
    }
    b->svg_ = svg;
    // The scale and size as SDL2_image picks them.
    const float w = escape_svg_width(svg), h = escape_svg_height(svg);
    // The smaller ratio keeps both sides within the box: a 100x50 picture in 80x80 gets 0.8 and
    // becomes 80x40. With neither side given the scale stays 1.
    if (width > 0 && height > 0)
        b->scale_ = std::min(float(width) / w, float(height) / h);
    else if (width > 0)
        b->scale_ = float(width) / w;
    else if (height > 0)
        b->scale_ = float(height) / h;
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(SDL_ceilf(w * b->scale_)), int(SDL_ceilf(h * b->scale_)), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return b;
}

SvgBands::~SvgBands() {
    escape_svg_delete(svg_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SvgBands::Width() const { return surface_ ? surface_->w : 0; }
int SvgBands::Height() const { return surface_ ? surface_->h : 0; }
// Also true after a take, so Next then does nothing.
bool SvgBands::Done() const { return !surface_ || rowsDone_ >= surface_->h; }

void SvgBands::Next(int rows) {
    if (Done()) return;
    const int w = surface_->w, h = surface_->h;
    const int top = rowsDone_, bottom = std::min(h, top + std::max(1, rows));
    const int above = escape_svg_band_margin_above(top);
    const int below = escape_svg_band_margin_below(bottom, h);
    // Rows 32 to 64 of 100 need two above and one below, 35 in all; only the middle 32 reach the
    // surface.
    std::vector<unsigned char> band(size_t(w) * 4 * size_t(above + bottom - top + below));
    escape_svg_rasterise_band(svg_, scale_, w, h, top, bottom, band.data(), w * 4);
    Uint8* dst = static_cast<Uint8*>(surface_->pixels) + size_t(top) * surface_->pitch;
    SDL_ConvertPixels(w, bottom - top, SDL_PIXELFORMAT_RGBA32, band.data() + size_t(above) * w * 4, w * 4,
                      SDL_PIXELFORMAT_ARGB8888, dst, surface_->pitch);
    rowsDone_ = bottom;
}

SDL_Surface* SvgBands::TakeSurface() {
    if (!Done()) return nullptr;
    SDL_Surface* s = surface_;
    surface_ = nullptr;
    return s;
}

}  // namespace eng::render
