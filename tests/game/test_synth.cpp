// The sound synthesiser: note text, recipe checks, rendering, WAV output, and every clip of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "Recipe.h"
#include "Render.h"
#include "SynthRecipes.h"
#include "Wav.h"

namespace fs = std::filesystem;
using namespace synth;

namespace {

// Checks the synthesiser in the order a clip is made: the text of notes, the checks on a recipe,
// the rendered samples, the WAV bytes, and last the game's own recipe files. Effect and Music
// build recipe JSON as text, and RenderText parses and renders it. Channel, Rms and PitchHz then
// reduce the samples to a level or a frequency, so the tests compare measured sound with numbers
// worked out by hand.
const fs::path kRecipes = SYNTH_RECIPE_DIR;

// The arguments are pasted into the JSON as they are: instruments without its outer braces, tracks
// without its brackets. Extra fields come before "instruments", so a non-empty extra must end with
// a comma.
std::string Effect(const std::string& instruments, const std::string& tracks, const std::string& extra = "") {
    return R"({"kind": "effect", )" + extra + R"("instruments": {)" + instruments + R"(}, "tracks": [)" + tracks + "]}";
}

// The tempo is fixed at 120, where a whole note lasts 2 s: length "1" is a 2 s loop and "1/2" a 1
// s one. As in Effect, extra must end with a comma.
std::string Music(const std::string& length, const std::string& instruments, const std::string& tracks,
                  const std::string& extra = "") {
    return R"({"kind": "music", "tempo": 120, "length": ")" + length + "\", " + extra + R"("instruments": {)" +
           instruments + R"(}, "tracks": [)" + tracks + "]}";
}

Audio RenderText(const std::string& text) { return Render(ParseRecipeText(text)); }

// Samples are interleaved, so frame 3 of the right channel in a stereo clip is sample 3 * 2 + 1 =
// 7. ch must be below a.channels.
std::vector<float> Channel(const Audio& a, int ch) {
    std::vector<float> out(a.Frames());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a.samples[i * a.channels + ch];
    return out;
}

// The end is cut to the clip's length, and an empty range gives 0 instead of a division by zero. A
// range wholly past the end therefore reads as silence.
double Rms(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Fundamental by autocorrelation, refined between lags, searched over 100 Hz to 2 kHz.
double PitchHz(const std::vector<float>& x, std::size_t from, std::size_t to) {
    // Dividing by the number of products keeps long lags, which have fewer of them, comparable
    // with short ones. The range must be longer than the largest lag, and its end must lie within
    // x, since unlike in Rms it is not cut.
    auto corr = [&](std::size_t lag) {
        double s = 0;
        for (std::size_t i = from; i + lag < to; ++i) s += double(x[i]) * x[i + lag];
        return s / double(to - from - lag);
    };
    // The period in samples is the rate divided by the frequency: at 44100 Hz the lags run from 22
    // (2 kHz) to 441 (100 Hz).
    std::size_t lo = kSampleRate / 2000, hi = kSampleRate / 100;
    // The search looks at both neighbours of a lag, so lo - 1 and hi + 1 are filled as well, and
    // hi + 2 entries make hi + 1 a valid index.
    std::vector<double> c(hi + 2);
    for (std::size_t lag = lo - 1; lag <= hi + 1; ++lag) c[lag] = corr(lag);
    double best = *std::max_element(c.begin() + long(lo), c.begin() + long(hi) + 1);
    for (std::size_t lag = lo; lag <= hi; ++lag) {
        // The first lag that is a local peak near the best one is the period, not a multiple of it.
        if (c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1] && c[lag] > 0.9 * best) {
            // Fits a parabola through the peak and its neighbours to find the part of a sample the
            // lag misses. A4 has a period of 100.23 samples: lag 100 alone would read as 441 Hz.
            // At a peak d is negative, so a higher right neighbour gives a positive shift and a
            // longer period.
            double d = c[lag - 1] - 2 * c[lag] + c[lag + 1];
            double shift = d != 0 ? 0.5 * (c[lag - 1] - c[lag + 1]) / d : 0.0;
            return kSampleRate / (double(lag) + shift);
        }
    }
    // No lag qualified, as with silence, where all correlations are 0 and none is above 0.9 * 0.
    return 0;
}

// Seconds to a sample index, rounded down: 0.25 s is 11025 at 44100 Hz.
std::size_t At(double seconds) { return std::size_t(seconds * kSampleRate); }

// ---- note text -----------------------------------------------------------------------------

TEST(SynthNotes, PitchNamesAndFrequencies) {
    // The octave number goes with the letter before the sharp or flat is applied, so Cb4 is the B
    // below C4 and E#4 is the same pitch as F4. A lone "x" is accepted and gives 440 Hz.
    struct Case {
        const char* text;
        double hz;
    } cases[] = {{"A4", 440.0},     {"C4", 261.6256},  {"C#4", 277.1826}, {"Db4", 277.1826}, {"Bb3", 233.0819},
                 {"Cb4", 246.9417}, {"E#4", 349.2282}, {"A0", 27.5},      {"C-1", 8.1758},   {"G9", 12543.854},
                 {"880hz", 880.0},  {"55.5Hz", 55.5},  {"x", 440.0}};
    for (const Case& c : cases) EXPECT_NEAR(ParsePitch(c.text), c.hz, 1e-3) << c.text;
}

TEST(SynthNotes, BadPitchesAreRejected) {
    // Among these are a lower-case letter, a missing octave, an accidental after the octave, and
    // frequencies too low or too high. "Cx4" fails although "x" alone is a pitch.
    for (const char* text : {"", "H4", "a4", "A", "A10", "A#", "Cx4", "A4#", "5hz", "30000hz", "hz", "4A", "A-"})
        EXPECT_THROW(ParsePitch(text), std::invalid_argument) << "\"" << text << "\"";
}

TEST(SynthNotes, DurationsAtTempo) {
    // At 120 quarter notes a minute a whole note lasts 2 s.
    struct Case {
        // A dot adds half of what was added before it: "1/4.." is 0.5 + 0.25 + 0.125 = 0.875 s.
        // Terms joined by + may mix notes and seconds, so "1/8+0.1s" is 0.25 + 0.1.
        const char* text;
        double seconds;
    } cases[] = {{"1", 2.0},        {"2", 4.0},       {"1/4", 0.5},       {"1/8", 0.25},
                 {"3/8", 0.75},     {"1/12", 1 / 6.}, {"1/4.", 0.75},     {"1/4..", 0.875},
                 {"1/4+1/8", 0.75}, {"0.3s", 0.3},    {"1/8+0.1s", 0.35}, {"1/16+1/16+1/8", 0.5}};
    for (const Case& c : cases) EXPECT_NEAR(ParseDuration(c.text, 120), c.seconds, 1e-12) << c.text;
    // Half the tempo doubles the length: a quarter note goes from 0.5 s to 1 s.
    EXPECT_NEAR(ParseDuration("1/4", 60), 1.0, 1e-12);
}

TEST(SynthNotes, BadDurationsAreRejected) {
    // A length must be above zero. A bare decimal such as "1.5" is refused, and so is a fraction
    // with the seconds suffix.
    for (const char* text : {"", "0", "1/0", "0/4", "x", "1/", "/4", "-1/4", "0s", "-1s", "1/4+", "s", "1/4s", "1.5"})
        EXPECT_THROW(ParseDuration(text, 120), std::invalid_argument) << "\"" << text << "\"";
}

TEST(SynthNotes, TrackEventsChordsRestsSlidesAndVelocity) {
    // The two strings of the list run on as one sequence, and the bar sign takes no time and makes
    // no event. Effect sets no tempo, so the times below also show that the default is 120.
    Recipe r = ParseRecipeText(Effect(R"("s": {"wave": "sine"})",
                                      R"({"instrument": "s", "transpose": 12,
                                          "notes": ["A3 1/4 | r 1/8", "C4+E4+G4 1/8 v0.5 A3>A4 1/2"]})"));
    const Track& t = r.tracks.at(0);
    ASSERT_EQ(t.events.size(), 4u);
    // A quarter, two eighths and a half: 0.5 + 0.25 + 0.25 + 1 = 2 s.
    EXPECT_NEAR(t.passLength, 2.0, 1e-12);
    const double starts[] = {0.0, 0.5, 0.75, 1.0};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(t.events[i].start, starts[i], 1e-12);
    EXPECT_NEAR(t.events[0].voices.at(0).at(0), 440.0, 1e-9);  // transposed up an octave
    // A rest is an event without voices, and it still moves the next start from 0.5 to 0.75.
    EXPECT_TRUE(t.events[1].voices.empty());
    ASSERT_EQ(t.events[2].voices.size(), 3u);
    // Voices are indexed by chord note and then by pitch point: this is the first pitch of the
    // third note, G4 doubled by the transposition.
    EXPECT_NEAR(t.events[2].voices[2][0], 2 * 391.9954, 1e-3);
    EXPECT_DOUBLE_EQ(t.events[2].velocity, 0.5);
    // The v0.5 belongs to the chord alone; the next note is back at full velocity.
    EXPECT_DOUBLE_EQ(t.events[3].velocity, 1.0);
    // A slide is one voice with two pitch points, not two voices.
    ASSERT_EQ(t.events[3].voices.at(0).size(), 2u);
    EXPECT_NEAR(t.events[3].voices[0][1], 880.0, 1e-9);
}

// ---- recipe checks -------------------------------------------------------------------------

TEST(SynthRecipe, BadRecipesNameTheField) {
    const std::string sine = R"("s": {"wave": "sine"})";
    const std::string ok = R"({"instrument": "s", "notes": "A4 1/4"})";
    // The field is compared whole, with its path and index, while says need only occur in the
    // message. Tokens count from 1 and list entries from 0. The misspelt "cutof" is reported as a
    // missing cutoff, so a required field that is absent wins over an unknown one. At tempo 120 an
    // echo delay of "4" is 8 s, and three passes of "1/2" take 3 s in a 2 s loop.
    struct Case {
        std::string text, field, says;
    } cases[] = {
        {"{", "(json)", "parse"},
        {"[]", "(recipe)", "object"},
        {R"({"instruments": {)" + sine + R"(}, "tracks": [)" + ok + "]}", "kind", "missing"},
        {R"({"kind": "song", "instruments": {)" + sine + R"(}, "tracks": [)" + ok + "]}", "kind", "unknown value"},
        {Effect(sine, ok, R"("tempo": "fast", )"), "tempo", "number"},
        {Effect(sine, ok, R"("tempo": 1000, )"), "tempo", "between"},
        {Effect(sine, ok, R"("channels": 2, )"), "channels", "mono"},
        {Effect(sine, ok, R"("length": "1", )"), "length", "effects"},
        {Effect(sine, ok, R"("peak": 1.2, )"), "peak", "between"},
        {Effect(sine, ok, R"("volume": 1, )"), "volume", "unknown field"},
        {Effect(sine, ""), "tracks", "non-empty"},
        {Effect("", ok), "instruments", "named instruments"},
        {Effect(R"("s": {"wave": "sine", "adsr": [0, 0.1, 2, 0.1]})", ok), "instruments.s.adsr[2]", "between"},
        {Effect(R"("s": {"wave": "sine", "adsr": [0, 0.1]})", ok), "instruments.s.adsr", "attack"},
        {Effect(R"("s": {"wave": "organ"})", ok), "instruments.s.wave", "unknown value"},
        {Effect(R"("s": {"volume": 1})", ok), "instruments.s.wave", "missing"},
        {Effect(R"("s": {"wave": "sine", "pluck": {"decay": 1}})", ok), "instruments.s.pluck", "needs wave"},
        {Effect(R"("s": {"wave": "fm", "fm": {"ratio": 2}})", ok), "instruments.s.fm.index", "missing"},
        {Effect(R"("s": {"wave": "pluck", "detune": 5})", ok), "instruments.s.detune", "tonal wave"},
        {Effect(sine, ok, R"("seed": 2.5, )"), "seed", "whole"},
        {Effect(R"("s": {"wave": "sine", "filter": {"type": "lowpass", "cutof": 500}})", ok),
         "instruments.s.filter.cutoff", "missing"},
        {Effect(R"("s": {"wave": "sine", "filter": {"type": "lowpass", "cutoff": 500, "slope": 2}})", ok),
         "instruments.s.filter.slope", "unknown field"},
        {Effect(sine, R"({"instrument": "x", "notes": "A4 1/4"})"), "tracks[0].instrument", "no instrument \"x\""},
        {Effect(sine, R"({"instrument": "s"})"), "tracks[0].notes", "missing"},
        {Effect(sine, R"({"instrument": "s", "notes": ""})"), "tracks[0].notes", "no notes"},
        {Effect(sine, R"({"instrument": "s", "notes": "A4 1/4 H4 1/4"})"), "tracks[0].notes", "token 3 \"H4\""},
        {Effect(sine, R"({"instrument": "s", "notes": "A4 1/4 A4"})"), "tracks[0].notes", "a duration must follow"},
        {Effect(sine, R"({"instrument": "s", "notes": "A4 1/5x"})"), "tracks[0].notes", "token 2"},
        {Effect(sine, R"({"instrument": "s", "notes": "A4 1/4 v9"})"), "tracks[0].notes", "velocity"},
        {Effect(sine, R"({"instrument": "s", "notes": ["A4 1/4", 3]})"), "tracks[0].notes[1]", "string"},
        {Effect(sine, R"({"instrument": "s", "notes": "A4 1/4", "repeat": 1.5})"), "tracks[0].repeat", "whole"},
        {Effect(sine, R"({"instrument": "s", "notes": "A4 1/4", "start": "soon"})"), "tracks[0].start", "bad"},
        {Effect(sine, ok, R"("echo": {"delay": "1/8"}, )"), "echo.mix", "missing"},
        {Effect(sine, ok, R"("echo": {"delay": "4", "mix": 0.2}, )"), "echo.delay", "2 s"},
        {Effect(sine, ok, R"("reverb": {"mix": 0.2, "room": 1}, )"), "reverb.room", "unknown field"},
        {R"({"kind": "music", "instruments": {)" + sine + R"(}, "tracks": [)" + ok + "]}", "length", "loop length"},
        {Music("1/2", sine, ok), "length", "2 s"},
        {Music("1", sine, R"({"instrument": "s", "notes": "A4 1/2", "repeat": 3})"), "tracks[0]", "past the loop end"},
    };
    for (const Case& c : cases) {
        // EXPECT_THROW would show only the type, and the field and message are needed here. An
        // exception of another type is not caught and fails the test.
        try {
            ParseRecipeText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.Field(), c.field) << c.text;
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(SynthRecipe, FileErrorsNameTheFileAndTheField) {
    // The process id keeps test runs going on at the same time from writing to each other's file.
    fs::path file = fs::temp_directory_path() / ("synth_test_bad_recipe_" + std::to_string(::getpid()) + ".json");
    {
        // The inner scope closes the stream, so the text is on disk before the recipe is loaded.
        std::ofstream out(file);
        out << Effect(R"("s": {"wave": "sine"})", R"({"instrument": "s", "notes": "A4 1/4 Q4 1/8"})");
    }
    try {
        LoadRecipeFile(file);
        ADD_FAILURE() << "bad recipe accepted";
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        // A match at position 0 means the message starts with the file and then the field.
        EXPECT_EQ(what.rfind(file.string() + ": tracks[0].notes: ", 0), 0u) << what;
        EXPECT_NE(what.find("\"Q4\""), std::string::npos) << what;
    }
    fs::remove(file);
    EXPECT_THROW(LoadRecipeFile(file), std::runtime_error);  // missing file
}

// ---- rendering -----------------------------------------------------------------------------

TEST(SynthRender, EveryWaveIsInTune) {
    const char* waves[] = {
        R"("wave": "sine")",
        R"("wave": "sine", "harmonics": [1, 0.5, 0.25])",
        R"("wave": "triangle")",
        R"("wave": "square", "duty": 0.5)",
        R"("wave": "saw")",
        R"("wave": "fm", "fm": {"ratio": 1, "index": 1.5})",
        R"("wave": "pluck", "pluck": {"decay": 3, "brightness": 0.4})",
        R"("wave": "triangle", "filter": {"type": "lowpass", "cutoff": 3, "keyTrack": true})",
    };
    for (const char* wave : waves) {
        for (const char* note : {"A3", "A4", "E5"}) {
            // No attack, no decay and full sustain keep the level steady, so what is measured is
            // the wave and not its envelope.
            std::string instrument = std::string(R"("i": {"adsr": [0, 0, 1, 0.01], )") + wave + "}";
            Audio a =
                RenderText(Effect(instrument, std::string(R"({"instrument": "i", "notes": ")") + note + " 0.6s\"}"));
            double want = ParsePitch(note);
            // The window lies well inside the 0.6 s note, clear of its start and release.
            // Comparing the ratio gives each note the same tolerance: 0.3 %, about 5 cents.
            double got = PitchHz(Channel(a, 0), At(0.1), At(0.3));
            EXPECT_NEAR(got / want, 1.0, 0.003) << wave << " " << note << ": " << got << " Hz";
        }
    }
}

TEST(SynthRender, SlidesAndPitchDropsBend) {
    Audio slide = RenderText(
        Effect(R"("i": {"wave": "sine", "adsr": [0, 0, 1, 0.01]})", R"({"instrument": "i", "notes": "A3>A4 1s"})"));
    std::vector<float> x = Channel(slide, 0);
    // The expected pitch is that of the window's middle, 0.025 s into a 1 s slide of one octave:
    // about 223.8 Hz.
    EXPECT_NEAR(PitchHz(x, At(0.0), At(0.05)), 220.0 * std::pow(2.0, 0.025), 4.0);  // a twentieth of the way
    // Even steps in semitones give 311.1 Hz halfway. A slide even in hertz would be at 330 Hz and
    // fall outside the tolerance.
    EXPECT_NEAR(PitchHz(x, At(0.45), At(0.55)), 220.0 * std::sqrt(2.0), 4.0);       // halfway, in semitones
    EXPECT_NEAR(PitchHz(x, At(0.95), At(1.0)), 440.0 * std::pow(2.0, -0.025), 6.0);

    Audio drop = RenderText(Effect(R"("i": {"wave": "sine", "adsr": [0, 0, 1, 0.01],
                                            "pitchDrop": {"semitones": 12, "time": 0.05}})",
                                   R"({"instrument": "i", "notes": "A3 0.8s"})"));
    std::vector<float> y = Channel(drop, 0);
    // The note starts an octave up, at 440 Hz, and falls to 220 Hz, so early on it must still be
    // above the midpoint of 330 Hz.
    EXPECT_GT(PitchHz(y, 0, At(0.03)), 330.0);
    EXPECT_NEAR(PitchHz(y, At(0.5), At(0.75)), 220.0, 1.0);
}

TEST(SynthRender, EffectLengthFollowsTheNoteAndItsRelease) {
    struct Case {
        double held, release;
    } cases[] = {{0.2, 0.05}, {0.5, 0.3}, {1.0, 1.0}};
    for (const Case& c : cases) {
        std::string instrument =
            R"("i": {"wave": "triangle", "adsr": [0.01, 0, 1, )" + std::to_string(c.release) + "]}";
        Audio a =
            RenderText(Effect(instrument, R"({"instrument": "i", "notes": "A4 )" + std::to_string(c.held) + "s\"}"));
        // The release falls 60 dB at 90 % of its length; the clip stops there.
        EXPECT_GT(a.Seconds(), c.held + 0.85 * c.release) << c.held << " + " << c.release;
        // For 0.2 s held and 0.05 s of release the clip ends near 0.2 + 0.045 = 0.245 s, between
        // the limits 0.2425 and 0.26.
        EXPECT_LT(a.Seconds(), c.held + c.release + 0.01) << c.held << " + " << c.release;
    }
}

TEST(SynthRender, EffectsLongerThanThreeSecondsOrSilentAreErrors) {
    const std::string sine = R"("s": {"wave": "sine", "adsr": [0, 0, 1, 0.1]})";
    try {
        RenderText(Effect(sine, R"({"instrument": "s", "notes": "A4 3s"})"));
        ADD_FAILURE() << "3.1 s effect accepted";
    } catch (const RecipeError& e) {
        // The whole list is named, not one track: the limit is on the finished clip, here 3 s plus
        // the release.
        EXPECT_EQ(e.Field(), "tracks");
        EXPECT_NE(e.Message().find("3 s"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(RenderText(Effect(sine, R"({"instrument": "s", "notes": "A4 2.8s"})")));
    // At 44100 Hz this would be 4.41 billion samples. It has to end in a RecipeError; a failed
    // allocation would not pass.
    EXPECT_THROW(RenderText(Effect(sine, R"({"instrument": "s", "notes": "A4 100000s"})")), RecipeError);
    // Two ways to silence: only rests, or a real note at volume 0. Neither has a peak that could
    // be scaled to the recipe's.
    for (const char* track :
         {R"({"instrument": "s", "notes": "r 1/4"})", R"({"instrument": "s", "volume": 0, "notes": "A4 1/4"})"}) {
        try {
            RenderText(Effect(sine, track));
            ADD_FAILURE() << "silent effect accepted: " << track;
        } catch (const RecipeError& e) {
            EXPECT_NE(e.Message().find("silence"), std::string::npos) << e.what();
        }
    }
}

TEST(SynthRender, PeakIsScaledToTheRecipesPeak) {
    for (double peak : {0.3, 0.8, 0.95}) {
        Audio a =
            RenderText(Effect(R"("s": {"wave": "saw"}, "n": {"wave": "noise"})",
                              R"({"instrument": "s", "notes": "C4+E4+G4 1/4"}, {"instrument": "n", "notes": "C4 1/8"})",
                              "\"peak\": " + std::to_string(peak) + ", "));
        // The chord and the noise add up to no level known beforehand, so only the scaling of the
        // finished mix can bring the largest sample, of either sign, to the wanted peak.
        float got = 0;
        for (float s : a.samples) got = std::max(got, std::abs(s));
        EXPECT_NEAR(got, peak, 1e-6);
    }
}

TEST(SynthRender, PanPlacesATrackInTheStereoField) {
    const std::string sine = R"("s": {"wave": "sine", "adsr": [0.01, 0, 1, 0.1]})";
    struct Case {
        // The ratio at 0.5 is 0.414, as when left and right follow the cosine and sine of (pan +
        // 1) * 45 degrees, here 67.5.
        double pan, leftOverRight;
    } cases[] = {{0.0, 1.0}, {0.5, std::tan(std::numbers::pi / 8)}};
    for (const Case& c : cases) {
        Audio a = RenderText(
            Music("1", sine, R"({"instrument": "s", "notes": "A4 1/2", "pan": )" + std::to_string(c.pan) + "}"));
        ASSERT_EQ(a.channels, 2);
        EXPECT_NEAR(Rms(Channel(a, 0)) / Rms(Channel(a, 1)), c.leftOverRight, 1e-3) << c.pan;
    }
    Audio hardLeft = RenderText(Music("1", sine, R"({"instrument": "s", "notes": "A4 1/2", "pan": -1})"));
    // Hard left is checked as two levels, since a ratio would divide by a right channel that is
    // nearly 0.
    EXPECT_GT(Rms(Channel(hardLeft, 0)), 0.1);
    EXPECT_LT(Rms(Channel(hardLeft, 1)), 1e-6);
}

TEST(SynthRender, EchoRepeatsAfterItsDelay) {
    // The burst lasts 0.01 s plus 0.002 s of release, which is why the windows below are 0.012 s
    // long. With mix 1 the first repeat is as loud as the burst, and feedback 0.5 halves the
    // second. The clip must run on past the note for the repeats to be there at all.
    Audio a = RenderText(Effect(R"("c": {"wave": "noise", "adsr": [0, 0, 1, 0.002]})",
                                R"({"instrument": "c", "notes": "A4 0.01s"})",
                                R"("tempo": 60, "echo": {"delay": "1/16", "feedback": 0.5, "mix": 1}, )"));
    std::vector<float> x = Channel(a, 0);
    double dry = Rms(x, 0, At(0.012));
    EXPECT_LT(Rms(x, At(0.02), At(0.24)), dry * 1e-3);          // quiet until the first repeat
    EXPECT_NEAR(Rms(x, At(0.25), At(0.262)) / dry, 1.0, 0.05);  // a quarter second: 1/16 at 60
    EXPECT_NEAR(Rms(x, At(0.5), At(0.512)) / dry, 0.5, 0.03);
}

TEST(SynthRender, MusicIsOneLoopWithTheTailFoldedOntoItsStart) {
    const std::string sine = R"("s": {"wave": "sine", "adsr": [0.01, 0, 1, 0.3]})";
    // Four quarter notes fill the 2 s loop; the last one rings 0.3 s past the end.
    Audio a = RenderText(
        Music("1", sine, R"({"instrument": "s", "notes": "r 1/4 r 1/4 r 1/4 A4 1/4"})", R"("channels": 1, )"));
    // Exactly 2 s of frames: the release may not lengthen the loop, or repeats would drift off the
    // beat.
    ASSERT_EQ(a.Frames(), std::size_t(2 * kSampleRate));
    std::vector<float> x = Channel(a, 0);
    EXPECT_GT(Rms(x, 0, At(0.1)), 0.1);                // the release, wrapped
    EXPECT_LT(Rms(x, At(0.35), At(1.5)), 1e-6);        // silence until the note starts
    // The last and first samples are neighbours when the loop repeats, so a large gap between them
    // would be heard as a click.
    EXPECT_LT(std::abs(x.back() - x.front()), 0.06f);  // one step of a full-scale 440 Hz sine is 0.05
}

TEST(SynthRender, SameRecipeSameSamplesAndTheSeedChangesNoise) {
    auto text = [](int seed) {
        return Effect(R"("n": {"wave": "noise", "filter": {"type": "bandpass", "cutoff": 2000, "q": 2}},
                         "k": {"wave": "pluck"})",
                      R"({"instrument": "n", "notes": "A4 1/8"}, {"instrument": "k", "notes": "E4 1/8"})",
                      "\"seed\": " + std::to_string(seed) + ", ");
    };
    // Samples are compared exactly, without a tolerance, so random state carried over from one
    // render to the next would show up here.
    Audio a = RenderText(text(7)), b = RenderText(text(7)), c = RenderText(text(8));
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
}

// ---- WAV -----------------------------------------------------------------------------------

TEST(SynthWav, WritesSixteenBitPcmThatReadsBack) {
    Audio a;
    a.channels = 2;
    // Six samples in two channels make three frames.
    a.samples = {0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 1.5f};  // 1.5 is clamped to full scale
    std::vector<std::uint8_t> bytes = EncodeWav(a);
    // A 44-byte header and six samples of two bytes.
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, so it is 36 plus the data. It is stored low byte
    // first, and two of its bytes are enough for 48.
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 36 + 12);
    WavData w = DecodeWav(bytes);
    EXPECT_EQ(w.sampleRate, 44100);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.bitsPerSample, 16);
    // The scale is 32767 both ways, so -1 gives -32767 and not -32768. Values are rounded, not
    // cut: 0.5 is 16383.5 and becomes 16384.
    EXPECT_EQ(w.samples, (std::vector<std::int16_t>{0, 32767, -32767, 16384, -8192, 32767}));
    // The header still promises 12 bytes of samples but only 6 are left; the reader must throw,
    // not return a short clip.
    bytes.resize(50);
    EXPECT_THROW(DecodeWav(bytes), std::runtime_error);
}

// ---- the game's clips ----------------------------------------------------------------------

TEST(SynthClips, EveryClipTheGamePlaysHasARecipe) {
    // These lists are kept by hand: a newly played clip has to be added here for its recipe to be
    // required. The names are file names, so letter case and hyphens count.
    const char* bgm[] = {"Title", "manga", "game"};
    const char* se[] = {"pyoko",         "answer",           "hazure",     "item_get", "special", "Katudon",
                        "fanfare",       "water_drop",       "Owari",      "Thinking", "chiyoki", "cutting_cushion",
                        "holy",          "key_open",         "kowai1",     "match",    "mono_in", "punch",
                        "sakana-haneru", "slidingdoor-open", "small_door", "stupid",   "clear"};
    for (const char* name : bgm) EXPECT_TRUE(fs::exists(kRecipes / "BGM" / (std::string(name) + ".json"))) << name;
    for (const char* name : se) EXPECT_TRUE(fs::exists(kRecipes / "SE" / (std::string(name) + ".json"))) << name;
}

// Takes one recipe path as its parameter, so each clip passes or fails as a test of its own.
class SynthClip : public testing::TestWithParam<fs::path> {};

TEST_P(SynthClip, RendersAudiblyWithinLimitsAndTheSameEveryTime) {
    const fs::path& file = GetParam();
    Recipe r = LoadRecipeFile(file);
    Audio a = Render(r);
    bool music = synth_recipes::IsMusic(file);
    // The kind written in the recipe must agree with what IsMusic makes of the path.
    EXPECT_EQ(r.kind == Kind::Music, music);
    if (music) {
        EXPECT_GE(a.Seconds(), 20.0);
        EXPECT_LE(a.Seconds(), 40.0);
    } else {
        EXPECT_EQ(a.channels, 1);
        EXPECT_LT(a.Seconds(), 3.0);
        EXPECT_GT(a.Seconds(), 0.03);
    }

    std::vector<std::uint8_t> bytes = EncodeWav(a);
    // Levels are measured on the decoded 16-bit samples, so they include the rounding and clamping
    // done by EncodeWav.
    WavData w = DecodeWav(bytes);
    int peak = 0;
    double sum = 0;
    for (std::int16_t s : w.samples) {
        // The sample is widened to int first, so that -32768 would have a positive counterpart.
        peak = std::max(peak, std::abs(int(s)));
        sum += double(s) * s;
    }
    double rms = std::sqrt(sum / double(w.samples.size())) / 32767.0;
    // EncodeWav clamps at 32767, so a sample at that value may have been cut off.
    EXPECT_LT(peak, 32767) << "reaches full scale";
    // -32 dB is about 0.025 of full scale. Silence gives minus infinity and fails too.
    EXPECT_GT(20 * std::log10(rms), -32.0) << "too quiet";

    if (music) {
        // The join from the last sample back to the first is no bigger than the clip's own steps.
        for (int ch = 0; ch < a.channels; ++ch) {
            std::vector<float> x = Channel(a, ch);
            EXPECT_LE(std::abs(x.front() - x.back()), synth_recipes::TypicalStep(a, ch)) << "channel " << ch;
        }
    }

    // Starts again from the file and compares bytes, so parsing, rendering and encoding must all
    // repeat exactly.
    EXPECT_EQ(EncodeWav(Render(LoadRecipeFile(file))), bytes) << "differs between two renders";
}

// GoogleTest wants unique names made of letters, digits and underscores, so TestName cannot pass
// on a file name such as sakana-haneru unchanged.
INSTANTIATE_TEST_SUITE_P(Content, SynthClip, testing::ValuesIn(synth_recipes::All()), synth_recipes::TestName);

}  // namespace
