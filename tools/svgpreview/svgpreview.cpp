// svgpreview IN.svg OUT.png [width height]
// Rasterises a picture exactly as the game does (SDL2_image's SVG loader), at its declared size or
// fitted into width x height with its aspect kept, so artists can check a picture without the game.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/RenderDetail.h"

namespace {

bool ParseSize(const char* s, int* out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || v <= 0 || v > 16384) return false;
    *out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: svgpreview IN.svg OUT.png [width height]\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    int width = 0, height = 0;
    if (argc == 5) {
        if (!ParseSize(argv[3], &width) || !ParseSize(argv[4], &height)) {
            std::fprintf(stderr, "svgpreview: width and height must be whole numbers from 1 to 16384\n");
            return 2;
        }
    } else {
        float w = 0, h = 0;
        if (!eng::SvgNativeSize(in, &w, &h)) {
            std::fprintf(stderr, "svgpreview: %s declares no size (width/height or viewBox); give one\n", in.c_str());
            return 1;
        }
        width = std::max(1, int(std::ceil(w)));
        height = std::max(1, int(std::ceil(h)));
    }
    std::string error;
    SDL_Surface* s = eng::render::RasteriseSvg(in, width, height, &error);
    if (!s) {
        std::fprintf(stderr, "svgpreview: %s: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    const int rc = IMG_SavePNG(s, out.c_str());
    if (rc != 0) {
        std::fprintf(stderr, "svgpreview: %s: %s\n", out.c_str(), IMG_GetError());
    } else {
        std::printf("%s: %dx%d\n", out.c_str(), s->w, s->h);
    }
    SDL_FreeSurface(s);
    return rc == 0 ? 0 : 1;
}
