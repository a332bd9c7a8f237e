#pragma once
// Screenshots: the finished frame read back from the renderer and written as PNG.
#include <SDL.h>

#include <string>

namespace eng::render {

// Reads the renderer's current target and writes it to file, every pixel opaque. direct: the
// software renderer's own surface, written as it is without a copy (nullptr: read the pixels back).
// False, logged, when nothing could be read or written.
bool WriteFramePng(SDL_Renderer* renderer, SDL_Surface* direct, const std::string& file);

}  // namespace eng::render
