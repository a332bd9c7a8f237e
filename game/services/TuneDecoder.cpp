#include "game/services/TuneDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#ifdef __EMSCRIPTEN__
// The mixer's build of the decoder reads only through SDL's streams (its memory reader is left out).
#define STB_VORBIS_SDL 1
#endif
#include <stb_vorbis.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {
// Sample frames pulled at a time: the mixer's own load pulls a device buffer's worth (1024).
constexpr int kBlockFrames = 1024;
}  // namespace

TuneDecoder::TuneDecoder(const std::string& file, Format out) : out_(out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail("cannot be read");
        return;
    }
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (file_.empty()) {
        Fail("is empty");
        return;
    }
    int error = 0;
#ifdef __EMSCRIPTEN__
    vorbis_ = stb_vorbis_open_rwops(SDL_RWFromConstMem(file_.data(), int(file_.size())), 1, &error, nullptr);
#else
    vorbis_ = stb_vorbis_open_memory(file_.data(), int(file_.size()), &error, nullptr);
#endif
    if (!vorbis_) {
        Fail("is not Ogg Vorbis (stb_vorbis error " + std::to_string(error) + ")");
        return;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    clipChannels_ = info.channels;
    clipFrames_ = stb_vorbis_stream_length_in_samples(vorbis_);
    // As the mixer does: the decoder's floats through an audio stream into the device's format.
    stream_ = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(info.channels), int(info.sample_rate), out.format,
                                 Uint8(out.channels), out.rate);
    if (!stream_) {
        Fail(std::string("cannot be converted: ") + SDL_GetError());
        return;
    }
    block_.resize(size_t(kBlockFrames) * size_t(clipChannels_));
    // The whole clip's bytes at the device's rate, so that the buffer grows at most once more.
    const double frames = double(clipFrames_) * out.rate / double(info.sample_rate);
    const size_t expected = size_t(frames + 16) * SDL_AUDIO_BITSIZE(out.format) / 8 * size_t(out.channels);
    if (expected > 0 && !(buf_ = static_cast<Uint8*>(SDL_malloc(expected)))) {
        Fail("out of memory");
        return;
    }
    cap_ = expected;
}

TuneDecoder::~TuneDecoder() {
    if (vorbis_) stb_vorbis_close(vorbis_);
    if (stream_) SDL_FreeAudioStream(stream_);
    SDL_free(buf_);
}

void TuneDecoder::Fail(const std::string& why) {
    error_ = why;
    done_ = true;
    if (vorbis_) stb_vorbis_close(vorbis_);
    vorbis_ = nullptr;
    SDL_free(buf_);
    buf_ = nullptr;
    len_ = cap_ = 0;
}

bool TuneDecoder::Append(const Uint8* bytes, size_t n) {
    if (len_ + n > cap_) {
        const size_t cap = std::max(len_ + n, cap_ + cap_ / 2);
        auto* grown = static_cast<Uint8*>(SDL_realloc(buf_, cap));
        if (!grown) return false;
        buf_ = grown;
        cap_ = cap;
    }
    SDL_memcpy(buf_ + len_, bytes, n);
    len_ += n;
    return true;
}

// Moves what the stream has converted into the buffer.
bool TuneDecoder::Drain() {
    Uint8 out[16384];
    for (int got; (got = SDL_AudioStreamGet(stream_, out, sizeof out)) > 0;)
        if (!Append(out, size_t(got))) return false;
    return true;
}

bool TuneDecoder::Finish() {
    SDL_AudioStreamFlush(stream_);
    if (!Drain()) {
        Fail("out of memory");
        return true;
    }
    // Whole sample frames only, as the mixer keeps them.
    len_ -= len_ % (size_t(SDL_AUDIO_BITSIZE(out_.format) / 8) * size_t(out_.channels));
    stb_vorbis_close(vorbis_);
    vorbis_ = nullptr;
    file_ = {};
    done_ = true;
    return true;
}

bool TuneDecoder::Put() {
    const int bytes = blockFill_ * clipChannels_ * int(sizeof(float));
    blockFill_ = 0;
    return bytes == 0 || (SDL_AudioStreamPut(stream_, block_.data(), bytes) == 0 && Drain());
}

bool TuneDecoder::StepFrames(int frames) {
    while (!done_ && frames > 0) {
        // Converted a whole block at a time, as the mixer converts what it pulls, whatever the slice.
        const int want = std::min(frames, kBlockFrames - blockFill_);
        const int got = stb_vorbis_get_samples_float_interleaved(
            vorbis_, clipChannels_, block_.data() + size_t(blockFill_) * size_t(clipChannels_), want * clipChannels_);
        if (got > 0) {
            frames -= got;
            blockFill_ += got;
            if (blockFill_ < kBlockFrames) continue;
        }
        if (!Put()) {
            Fail("out of memory");
            return true;
        }
        if (got <= 0) return Finish();
    }
    return done_;
}

bool TuneDecoder::Step(double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticks = seconds * double(SDL_GetPerformanceFrequency());
    while (!StepFrames(kBlockFrames))
        if (double(SDL_GetPerformanceCounter() - start) >= ticks) return false;
    return true;
}

Mix_Chunk* TuneDecoder::TakeChunk() {
    if (!done_ || !buf_ || len_ == 0) return nullptr;
    // Made as the mixer's own loads are, so that Mix_FreeChunk frees both.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) return nullptr;
    chunk->allocated = 1;
    chunk->abuf = buf_;
    chunk->alen = Uint32(len_);
    chunk->volume = MIX_MAX_VOLUME;
    buf_ = nullptr;
    len_ = cap_ = 0;
    return chunk;
}
