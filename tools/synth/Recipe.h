#pragma once
// A sound recipe: instruments, note tracks and room effects, read from JSON and checked in full
// before anything is rendered, so a bad recipe stops the build with the file and field named.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;
constexpr double kMaxEffectSeconds = 3.0;

// `field` is the JSON path of the offending value, e.g. "tracks[2].notes".
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string field, std::string message);
    const std::string& Field() const { return field_; }
    const std::string& Message() const { return message_; }

private:
    std::string field_;
    std::string message_;
};

enum class Kind { Effect, Music };
enum class Wave { Sine, Triangle, Square, Saw, Noise, Pluck, Fm };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Envelope {
    double attack = 0.005;
    double decay = 0.1;  // time from peak down to the sustain level
    double sustain = 0.8;
    double release = 0.05;
};

struct Filter {
    FilterType type = FilterType::None;
    double cutoff = 20000.0;  // Hz, or a multiple of the note's frequency with keyTrack
    double q = 0.707;
    bool keyTrack = false;
    double sweepTo = 0.0;  // 0: fixed cutoff; else the cutoff glides there over sweepTime
    double sweepTime = 0.1;
};

struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;
    double volume = 1.0;
    Envelope env;
    std::vector<double> harmonics;  // sine only: partial amplitudes, first is the fundamental
    double duty = 0.5;              // square only
    double detune = 0.0;            // cents of a second oscillator; 0 for one
    double breath = 0.0;            // white noise mixed into the tone before the filter
    double vibratoRate = 5.0, vibratoDepth = 0.0, vibratoDelay = 0.0;  // depth in semitones
    double tremoloRate = 5.0, tremoloDepth = 0.0;                      // depth 0..1
    double pitchDrop = 0.0, pitchDropTime = 0.03;                      // semitones above the note at onset, decaying
    double slideTime = 0.0;                                            // 0: a slide spans the sounded note
    double fmRatio = 2.0, fmIndex = 1.0, fmDecay = 0.0;                // fmDecay 0: constant index
    double pluckDecay = 1.5;                                           // seconds to fall by 60 dB
    double pluckBrightness = 0.5;
    Filter filter;
};

// One step of a track. Each chord member is a list of pitches (Hz) that the voice slides through;
// a rest has no members.
struct NoteEvent {
    double start = 0.0;   // seconds from the start of the pass
    double length = 0.0;  // seconds until the next event
    std::vector<std::vector<double>> voices;
    double velocity = 1.0;
};

struct Track {
    int instrument = 0;  // index into Recipe::instruments
    double volume = 1.0, pan = 0.0, gate = 1.0;
    double echoSend = 1.0, reverbSend = 1.0;
    double start = 0.0;  // seconds
    int repeat = 1;
    std::vector<NoteEvent> events;
    double passLength = 0.0;  // seconds of one pass
};

struct Echo {
    double delay = 0.25, feedback = 0.3, mix = 0.0;
};

struct Reverb {
    double size = 0.5, damping = 0.5, mix = 0.0;
};

struct Recipe {
    Kind kind = Kind::Effect;
    int channels = 1;
    double tempo = 120.0;     // quarter notes a minute
    double loopLength = 0.0;  // music: seconds of the loop
    double peak = 0.8;        // the clip is scaled so its largest sample is this
    std::uint64_t seed = 1;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;
    Echo echo;
    Reverb reverb;
};

Recipe ParseRecipe(const nlohmann::json& j);
Recipe ParseRecipeText(const std::string& text);  // JSON syntax errors are RecipeErrors too
// Errors come out as std::runtime_error "FILE: FIELD: MESSAGE".
Recipe LoadRecipeFile(const std::filesystem::path& file);

// Note text helpers, shared with the tests. Both throw std::invalid_argument.
// A duration is a sum of terms: whole-note fractions ("1/8", "3/8", "2", dotted "1/4.") or
// seconds ("0.3s").
double ParseDuration(const std::string& text, double tempo);
// "A4", "C#5", "Bb3" (sharps and flats), "440hz"; "x" is an unpitched hit, sounded at 440 Hz.
double ParsePitch(const std::string& text);

}  // namespace synth
