#pragma once
#include <string>

// The length of an Ogg Vorbis clip in seconds, read from its headers and its last page (the stream's
// end position), without decoding it or needing a sound device; 0 when the file is missing or is not
// Ogg Vorbis.
float OggVorbisSeconds(const std::string& file);
