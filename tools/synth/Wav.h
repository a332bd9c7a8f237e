#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Render.h"

namespace synth {

// 16-bit PCM RIFF/WAVE. Samples are rounded, never dithered, so equal recipes give equal bytes.
std::vector<std::uint8_t> EncodeWav(const Audio& audio);

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // interleaved
};
// Reads back what EncodeWav writes (a "fmt " and a "data" chunk); throws std::runtime_error otherwise.
WavData DecodeWav(const std::vector<std::uint8_t>& bytes);

// Writes through a temporary file so that a failed build never leaves a half-written clip behind.
void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace synth
