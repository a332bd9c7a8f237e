// svgpreview IN.svg OUT.png [width height]
// Rasterises a picture with the loader the game uses (SDL2_image's SVG support), at the size the
// file declares or fitted into width x height with its aspect kept, so a picture can be checked
// without running the game.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool ParseSize(const char* s, int* out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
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
    const char* in = argv[1];
    const char* out = argv[2];
    int width = 0, height = 0;  // 0 x 0: the declared size
    if (argc == 5 && (!ParseSize(argv[3], &width) || !ParseSize(argv[4], &height))) {
        std::fprintf(stderr, "svgpreview: width and height must be whole numbers from 1 to 16384\n");
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(in, "rb");
    if (!rw) {
        std::fprintf(stderr, "svgpreview: %s: %s\n", in, SDL_GetError());
        return 1;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "svgpreview: %s: %s\n", in, IMG_GetError());
        return 1;
    }
    const int rc = IMG_SavePNG(s, out);
    if (rc != 0) {
        std::fprintf(stderr, "svgpreview: %s: %s\n", out, IMG_GetError());
    } else {
        std::printf("%s: %dx%d\n", out, s->w, s->h);
    }
    SDL_FreeSurface(s);
    return rc == 0 ? 0 : 1;
}
