// Tunes decoded a slice at a time (the web page, which has no threads) come out exactly as one
// whole decode by the same decoder and conversion makes them, whatever the slices, for the built
// tunes; the chunk they make is the mixer's to play and free.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/services/ClipLength.h"
#include "game/services/TuneDecoder.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> BuiltTunes() {
    // The order in which a directory iterator returns files is unspecified, so the paths are
    // sorted. The tests that take front() then get the same tune on every run.
    std::vector<fs::path> tunes;
    for (const auto& e : fs::directory_iterator(fs::path(ESCAPE_CONTENT_DIR) / "Sounds" / "BGM"))
        if (e.path().extension() == ".ogg") tunes.push_back(e.path());
    std::sort(tunes.begin(), tunes.end());
    return tunes;
}

// The whole clip in one pull of the decoder's floats and one conversion into the format.
std::vector<Uint8> WholeDecode(const fs::path& file, const TuneDecoder::Format& out) {
    // An empty result stands for every failure here: a file that does not open or a conversion
    // that SDL refuses.
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
    if (!v) return {};
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned frames = stb_vorbis_stream_length_in_samples(v);
    std::vector<float> pcm(size_t(frames) * info.channels);
    // The last argument counts floats over all channels, but the return value counts frames per
    // channel. That is why the resize below multiplies by the channels again: 1000 stereo frames
    // are 2000 floats.
    const int got = stb_vorbis_get_samples_float_interleaved(v, info.channels, pcm.data(), int(pcm.size()));
    stb_vorbis_close(v);
    pcm.resize(size_t(got) * info.channels);

    SDL_AudioCVT cvt;
    // Only a negative result is an error. Zero means the two formats already match, and
    // SDL_ConvertAudio then leaves the samples alone and sets len_cvt to len.
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(info.channels), int(info.sample_rate), out.format,
                          Uint8(out.channels), out.rate) < 0)
        return {};
    const int inBytes = int(pcm.size() * sizeof(float));
    // SDL converts in place, so the buffer must hold the largest intermediate size, len times
    // len_mult. Afterwards only len_cvt bytes count: stereo float to 16-bit stereo turns 8 bytes a
    // frame into 4.
    std::vector<Uint8> buf(size_t(inBytes) * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(buf.data(), pcm.data(), size_t(inBytes));
    cvt.buf = buf.data();
    cvt.len = inBytes;
    if (SDL_ConvertAudio(&cvt) != 0) return {};
    buf.resize(size_t(cvt.len_cvt));
    return buf;
}

// Bytes of one sample times the channels: 16-bit stereo gives 16 / 8 * 2 = 4, float stereo 8,
// 16-bit mono 2.
size_t FrameBytes(const TuneDecoder::Format& f) { return SDL_AUDIO_BITSIZE(f.format) / 8 * size_t(f.channels); }

}  // namespace

TEST(TuneDecoder, SlicesOfAnySizeGiveTheWholeDecodesSamplesAtTheClipsLength) {
    const std::vector<fs::path> tunes = BuiltTunes();
    ASSERT_FALSE(tunes.empty());
    const struct {
        const char* name;
        TuneDecoder::Format format;
    } formats[] = {
        {"the game's device (16-bit stereo)", {AUDIO_S16SYS, 2, 44100}},
        {"float stereo", {AUDIO_F32SYS, 2, 44100}},
        {"16-bit mono", {AUDIO_S16SYS, 1, 44100}},
    };
    for (const fs::path& tune : tunes) {
        SCOPED_TRACE(tune.filename().string());
        const ClipLength length = OggVorbisLength(tune.string());
        ASSERT_GT(length.seconds, 1.0f);
        for (const auto& [name, format] : formats) {
            SCOPED_TRACE(name);
            // One reference per tune and format serves all slice sizes; each slice size gets a
            // fresh decoder.
            const std::vector<Uint8> whole = WholeDecode(tune, format);
            ASSERT_FALSE(whole.empty());
            for (int slice : {7, 1000, 1024, 4099, 1 << 30}) {
                SCOPED_TRACE("slices of " + std::to_string(slice) + " frames");
                TuneDecoder d(tune.string(), format);
                // Starts at 1 because the call that returns true ends the loop without being
                // counted.
                int steps = 1;
                while (!d.StepFrames(slice)) ++steps;
                ASSERT_FALSE(d.Failed()) << d.Error();
                // As long as the game's own reader says, at the device's rate (the same here).
                EXPECT_EQ(double(d.ClipFrames()), std::round(double(length.seconds) * format.rate));
                EXPECT_EQ(d.Size(), size_t(d.ClipFrames()) * FrameBytes(format));
                // Holds for the slices of 7 and 1000 frames, and shows that small slices really
                // spread the work over many calls.
                if (slice < 1024) {
                    EXPECT_GT(steps, 100);
                }
                // Stops the test on a mismatch, because the memcmp below reads whole.size() bytes
                // from the chunk.
                ASSERT_EQ(d.Size(), whole.size());
                const size_t size = d.Size();
                Mix_Chunk* chunk = d.TakeChunk();
                ASSERT_NE(chunk, nullptr);
                EXPECT_EQ(chunk->alen, size);
                EXPECT_EQ(chunk->volume, MIX_MAX_VOLUME);
                EXPECT_EQ(std::memcmp(chunk->abuf, whole.data(), whole.size()), 0);
                EXPECT_EQ(d.TakeChunk(), nullptr) << "taken once";
                // Mix_FreeChunk releases the sample buffer with SDL_free, so the decoder has to
                // allocate it with SDL's allocator.
                Mix_FreeChunk(chunk);  // the mixer's to free: its buffer and itself
            }
        }
    }
}

// Decoding by time ends with the same samples, and a frame's share is a part of the tune.
TEST(TuneDecoder, DecodingByTimeGivesTheSameSamplesOverManySteps) {
    const fs::path tune = BuiltTunes().front();
    const TuneDecoder::Format format;
    const std::vector<Uint8> whole = WholeDecode(tune, format);
    TuneDecoder d(tune.string(), format);
    int steps = 1;
    while (!d.Step(0.0005)) ++steps;
    ASSERT_FALSE(d.Failed()) << d.Error();
    // More than one step proves that a call returns when its time is used up, before the tune is
    // finished.
    EXPECT_GT(steps, 1);
    ASSERT_EQ(d.Size(), whole.size());
    EXPECT_EQ(std::memcmp(d.Bytes(), whole.data(), whole.size()), 0);
}

TEST(TuneDecoder, WhatIsNotAClipFailsWithNothingToPlay) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("tune_decoder_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(BuiltTunes().front(), std::ios::binary);
    const std::string clip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* name;
        const char* bytes;
        size_t size;
    } cases[] = {
        {"empty", "", 0},
        {"a WAV file", "RIFF\x24\0\0\0WAVEfmt ", 16},
        {"only its first page", clip.data(), 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path f = dir / "clip.ogg";
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the decoder opens it.
        std::ofstream(f, std::ios::binary | std::ios::trunc).write(c.bytes, std::streamsize(c.size));
        TuneDecoder d(f.string(), {});
        // A failed decode also reports true, otherwise the loops that step until done would never
        // end.
        EXPECT_TRUE(d.StepFrames(1024));
        EXPECT_TRUE(d.Failed());
        EXPECT_FALSE(d.Error().empty());
        EXPECT_EQ(d.TakeChunk(), nullptr);
    }
    TuneDecoder missing((dir / "none.ogg").string(), {});
    // A file that cannot be opened has failed right after construction, without any step.
    EXPECT_TRUE(missing.Failed());
    EXPECT_EQ(missing.TakeChunk(), nullptr);
    fs::remove_all(dir);
}
