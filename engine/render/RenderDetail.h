#pragma once
// Pieces of the drawing back end that the tests and the SVG preview tool use directly.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng::render {

// Rasters of one picture come in sizes 12% apart, so that a scale tween reuses a few of them
// instead of rasterising every frame; SDL scales the rest (down only, by less than one step).
inline constexpr float kSvgSizeStep = 1.12f;

struct SvgRaster {
    int step = 0;  // raster scale is kSvgSizeStep^step times the native size
    int width = 1, height = 1;
};

// The smallest size step at or above the drawn size (the larger of the two axis scales, so a
// stretched picture is never magnified on its long axis), within maxSide per axis and maxPixels.
SvgRaster PickSvgRaster(float nativeW, float nativeH, float drawW, float drawH, int maxSide, int64_t maxPixels);

// The size declared by an SVG document: width/height (px or unitless), else the viewBox; a single
// width or height takes the other from the viewBox's aspect.
bool ParseSvgSize(const std::string& text, float* width, float* height);

// Rasterises through SDL2_image (its built-in nanosvg) to fit width x height, keeping the aspect.
// Returns nullptr with the reason in *error.
SDL_Surface* RasteriseSvg(const std::string& file, int width, int height, std::string* error);

// Splits text into lines at '\n' and, when wrapWidth > 0, where a line would grow wider than it:
// between words, between Japanese characters (never before closing punctuation or small kana,
// never after an opening bracket), or inside a word that alone is too wide.
std::vector<std::string> BreakLines(const std::string& utf8, int wrapWidth,
                                    const std::function<int(const std::string&)>& measure);

struct FontFace {
    std::string file;
    int index = 0;  // face in a collection
    std::string family;
};

// A Japanese-capable font through fontconfig, the friendliest family first. Looked up once.
std::optional<FontFace> FindJapaneseFont();

}  // namespace eng::render
