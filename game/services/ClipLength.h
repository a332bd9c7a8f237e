#pragma once
#include <string>

struct ClipLength {
    float seconds = 0;      // 0 when the file is missing or is not Ogg Vorbis
    bool cutShort = false;  // the stream's last page is missing: seconds is as far as the file goes
};

// The length of an Ogg Vorbis clip, read from its headers and its last page (the stream's end
// position), without decoding it or needing a sound device.
ClipLength OggVorbisLength(const std::string& file);
