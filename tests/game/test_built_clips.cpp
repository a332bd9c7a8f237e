// The clips as built: Ogg Vorbis decoded by both decoders the game meets (the desktop mixer's
// libvorbisfile, and stb_vorbis of the web build's mixer) gives back each rendered clip at its exact
// length, as loud, and music that loops without a click; the game reads the same length from the file.
#include <gtest/gtest.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Recipe.h"
#include "Render.h"
#include "SynthRecipes.h"
#include "game/services/ClipLength.h"

namespace fs = std::filesystem;

namespace {

struct Decoded {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

Decoded WithVorbisfile(const fs::path& file) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return d;
    const vorbis_info* info = ov_info(&vf, -1);
    d.sampleRate = int(info->rate);
    d.channels = info->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < d.channels; ++c) d.samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return d;
}

Decoded WithStbVorbis(const fs::path& file) {
    Decoded d;
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
    if (!v) return d;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    d.sampleRate = int(info.sample_rate);
    d.channels = info.channels;
    std::vector<float> buf(4096 * std::size_t(d.channels));
    for (;;) {
        int n = stb_vorbis_get_samples_float_interleaved(v, d.channels, buf.data(), int(buf.size()));
        if (n <= 0) break;
        d.samples.insert(d.samples.end(), buf.begin(), buf.begin() + long(n) * d.channels);
    }
    stb_vorbis_close(v);
    return d;
}

template <class Samples> double RmsDb(const Samples& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return 10 * std::log10(sum / double(std::max<std::size_t>(1, s.size())));
}

fs::path BuiltFile(const fs::path& recipe) {
    fs::path rel = fs::relative(recipe, SYNTH_RECIPE_DIR);
    rel.replace_extension(".ogg");
    return fs::path(ESCAPE_CONTENT_DIR) / "Sounds" / rel;
}

class BuiltClip : public testing::TestWithParam<fs::path> {};

TEST_P(BuiltClip, DecodesToTheRenderedClipAtItsLengthAndLoudnessAndLoopsWithoutAClick) {
    const fs::path& recipe = GetParam();
    const fs::path file = BuiltFile(recipe);
    ASSERT_TRUE(fs::exists(file)) << file;
    const synth::Audio source = synth::Render(synth::LoadRecipeFile(recipe));
    const ClipLength length = OggVorbisLength(file.string());
    EXPECT_FLOAT_EQ(length.seconds, float(source.Seconds()));
    EXPECT_FALSE(length.cutShort);

    const struct {
        const char* decoder;
        std::function<Decoded(const fs::path&)> decode;
    } decoders[] = {{"libvorbisfile", WithVorbisfile}, {"stb_vorbis", WithStbVorbis}};
    for (const auto& [name, decode] : decoders) {
        SCOPED_TRACE(name);
        const Decoded d = decode(file);
        ASSERT_EQ(d.sampleRate, source.sampleRate);
        ASSERT_EQ(d.channels, source.channels);
        // Sample-exact: no encoder priming or padding left at either end.
        ASSERT_EQ(d.Frames(), source.Frames());
        EXPECT_NEAR(RmsDb(d.samples), RmsDb(source.samples), 0.5) << "loudness";
        if (!synth_recipes::IsMusic(recipe)) continue;
        // Where the tune starts again, the step from its last sample to its first is no bigger than
        // the rendered tune's ordinary steps.
        const std::size_t last = d.Frames() - 1;
        for (int ch = 0; ch < d.channels; ++ch)
            EXPECT_LE(std::abs(d.samples[ch] - d.samples[last * d.channels + ch]),
                      synth_recipes::TypicalStep(source, ch))
                << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Content, BuiltClip, testing::ValuesIn(synth_recipes::All()), synth_recipes::TestName);

// What the game reads of a file that is not an Ogg Vorbis clip: no length, so it is not played; a clip
// cut short plays as far as its last whole page.
TEST(ClipLength, FilesThatAreNotClipsHaveNoLengthAndACutClipIsAsLongAsItGoes) {
    const fs::path dir = fs::temp_directory_path() / ("clip_length_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(BuiltFile(synth_recipes::All().front()), std::ios::binary);
    const std::string clip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(clip.size(), 8192u);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a WAV file", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)},
        {"only its first page", clip.substr(0, 58)},
        {"its first page damaged", "OggT" + clip.substr(4)},
    };
    for (const auto& c : cases) {
        const fs::path f = dir / "clip.ogg";
        std::ofstream(f, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(OggVorbisLength(f.string()).seconds, 0.0f) << c.name;
    }
    EXPECT_EQ(OggVorbisLength((dir / "missing.ogg").string()).seconds, 0.0f);
    fs::path whole = dir / "whole.ogg";
    std::ofstream(whole, std::ios::binary) << clip;
    const ClipLength full = OggVorbisLength(whole.string());
    EXPECT_GT(full.seconds, 0.0f);
    EXPECT_FALSE(full.cutShort);
    for (std::size_t keep : {clip.size() - 100, clip.size() / 2}) {
        const fs::path f = dir / "cut.ogg";
        std::ofstream(f, std::ios::binary | std::ios::trunc) << clip.substr(0, keep);
        const ClipLength cut = OggVorbisLength(f.string());
        EXPECT_TRUE(cut.cutShort) << keep << " of " << clip.size() << " bytes";
        EXPECT_GT(cut.seconds, 0.0f) << keep;
        EXPECT_LT(cut.seconds, full.seconds) << keep;
    }
    fs::remove_all(dir);
}

}  // namespace
