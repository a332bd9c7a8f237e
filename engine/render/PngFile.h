#pragma once
// Screenshots as PNG files, written for speed: the play scripts write hundreds of full-screen
// frames, and the default compression spent most of their running time for a few percent of size.
#include <string>

struct SDL_Surface;

namespace eng::render {

// Writes an ARGB8888 surface as an 8-bit RGBA PNG; false with the reason in *error.
bool WritePngFile(const std::string& file, SDL_Surface* argb, std::string* error);

}  // namespace eng::render
