// A picture file on any bytes: the size and slice attributes the engine reads from its root, then
// a small raster of it, as the first draw of a damaged picture would make.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/RenderDetail.h"
#include "fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    float w = 0, h = 0;
    const bool sized = eng::render::ParseSvgSize(text, &w, &h);
    eng::Insets slices;
    (void)eng::render::ParseSvgSlices(text, &slices);
    if (!sized) return 0;
    const auto file = fuzz::TempDir() / "picture.svg";
    fuzz::WriteFile(file, data, size);
    std::string error;
    if (SDL_Surface* s = eng::render::RasteriseSvg(file.string(), 24, 24, &error)) SDL_FreeSurface(s);
    return 0;
}
