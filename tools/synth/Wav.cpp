/*
 * Turns rendered audio into the bytes of a WAV file, reads such bytes back, and puts byte vectors
 * on disk. The encoder appends each field low byte first through the small put helpers, and the
 * decoder walks the chunks with a bounds-checked reader. Failures surface as exceptions.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace synth {

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

// Walks from the highest address down, so the last byte ends up most significant: bytes 44 AC
// (hex) give 0xAC44, or 44100.
std::uint32_t Get(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    if (at + bytes > b.size()) throw std::runtime_error("wav: truncated");
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Audio& a) {
    const auto dataBytes = std::uint32_t(a.samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence the 44 header bytes minus 8.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, std::uint32_t(a.channels));
    Put32(b, std::uint32_t(a.sampleRate));
    Put32(b, std::uint32_t(a.sampleRate * a.channels * 2));
    Put16(b, std::uint32_t(a.channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : a.samples) {
        // Clamping first keeps the result within 16 bits. The scale is symmetric: 1.0 gives 32767,
        // -1.0 gives -32767, and 0.5 gives 16383.5, which rounds to 16384.
        long v = std::lround(double(std::clamp(s, -1.0f, 1.0f)) * 32767.0);
        Put16(b, std::uint32_t(std::uint16_t(std::int16_t(v))));
    }
    return b;
}

WavData DecodeWav(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("wav: not a RIFF/WAVE file");
    WavData w;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string tag(reinterpret_cast<const char*>(b.data() + at), 4);
        std::uint32_t size = Get(b, at + 4, 4);
        std::size_t body = at + 8;
        if (body + size > b.size()) throw std::runtime_error("wav: chunk \"" + tag + "\" runs past the end");
        if (tag == "fmt ") {
            if (Get(b, body, 2) != 1) throw std::runtime_error("wav: not PCM");
            w.channels = int(Get(b, body + 2, 2));
            w.sampleRate = int(Get(b, body + 4, 4));
            w.bitsPerSample = int(Get(b, body + 14, 2));
            haveFormat = true;
        } else if (tag == "data") {
            if (!haveFormat || w.bitsPerSample != 16) throw std::runtime_error("wav: expected 16-bit samples");
            w.samples.resize(size / 2);
            // The cast restores the sign that Get drops: 0xFFFF becomes -1.
            for (std::size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = std::int16_t(Get(b, body + 2 * i, 2));
            return w;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: size 5 moves on
        // by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("wav: no data chunk");
}

void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::filesystem::path temp = file;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error(file.string() + ": cannot be written");
    }
    // The stream is closed by now, and the temporary file sits beside its target, so the rename
    // stays within one folder.
    std::filesystem::rename(temp, file);
}

}  // namespace synth
