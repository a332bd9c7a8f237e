#pragma once
// A picture rasterised a band of rows at a time, so that making it can be spread over frames where
// there are no threads to make it on: parsed once, then each band drawn into the ARGB8888 surface
// the picture becomes. The bands together are the pixels SDL2_image makes of the whole picture
// (IMG_LoadSizedSVG_RW, then converted to ARGB8888).
#include <memory>
#include <string>

struct SDL_Surface;
struct EscapeSvg;

namespace eng::render {

class SvgBands {
public:
    // The picture in `text` at the raster size SDL2_image gives width x height (fitted, keeping its
    // aspect); nullptr with the reason in error when it is not a picture or there is no memory.
    static std::unique_ptr<SvgBands> Parse(std::string text, int width, int height, std::string* error);
    ~SvgBands();
    SvgBands(const SvgBands&) = delete;
    SvgBands& operator=(const SvgBands&) = delete;

    int Width() const;
    int Height() const;
    int RowsDone() const { return rowsDone_; }
    bool Done() const;
    // Draws the next `rows` rows (at least one, at most what is left).
    void Next(int rows);
    // The picture being drawn (rows past RowsDone not yet); it stays the object's.
    const SDL_Surface* Surface() const { return surface_; }
    // The finished picture, the caller's from now on (nullptr before the last band or after a take).
    SDL_Surface* TakeSurface();

private:
    SvgBands() = default;
    EscapeSvg* svg_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    float scale_ = 1;
    int rowsDone_ = 0;
};

}  // namespace eng::render
