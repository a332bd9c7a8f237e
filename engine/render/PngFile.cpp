#include "engine/render/PngFile.h"

#include <SDL.h>
#include <png.h>

#include <cstring>

namespace eng::render {

bool WritePngFile(const std::string& file, SDL_Surface* argb, std::string* error) {
    // A window's surface (RGB888) has the same layout, its alpha byte set by the caller.
    if (!argb || (argb->format->format != SDL_PIXELFORMAT_ARGB8888 && argb->format->format != SDL_PIXELFORMAT_RGB888)) {
        *error = "not an ARGB8888 surface";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(argb->w);
    image.height = png_uint_32(argb->h);
    // ARGB8888 as a 32-bit value: bytes B, G, R, A in memory on a little-endian machine.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // The row stride counts samples, a byte each here.
    const bool ok = png_image_write_to_file(&image, file.c_str(), 0, argb->pixels, argb->pitch, nullptr) != 0;
    if (!ok) *error = image.message[0] ? image.message : "cannot be written";
    png_image_free(&image);
    return ok;
}

}  // namespace eng::render
