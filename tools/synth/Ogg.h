#pragma once
#include <cstdint>
#include <vector>

#include "Render.h"

namespace synth {

// Ogg Vorbis at a variable bit rate of the given quality (-0.1 worst .. 1 best). The stream's serial
// number is fixed, so equal recipes give equal bytes, and its last page's position is the clip's exact
// length: a decoder gives back as many samples as were rendered, so music loops on the sample.
std::vector<std::uint8_t> EncodeOgg(const Audio& audio, float quality);

// The quality each kind of clip is made at, chosen by comparing decoded clips with the rendered ones:
// below 18 kHz every band of the tunes keeps its level within 0.5 dB at 0.5 (at 0.4 a tune's cymbals
// lose 1.5 dB to 5 dB above 16 kHz); effects at 0.3 gain hiss above 10 kHz where they have none.
constexpr float kMusicQuality = 0.5f;
constexpr float kEffectQuality = 0.4f;

}  // namespace synth
