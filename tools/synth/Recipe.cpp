/*
 * Turns the JSON text of a recipe into a checked Recipe, with note names and durations converted
 * to hertz and seconds. Control runs from the file to the text to the JSON tree, then to
 * instruments, tracks, echo and reverb. Each JSON object is read through a Fields, which checks
 * types and ranges and at the end rejects unknown names. The small parsers for pitches and
 * durations throw std::invalid_argument without a place; their callers turn it into a RecipeError
 * that names the field. Tempo and instruments must be read before the tracks, which depend on
 * both.
 */
#include "Recipe.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace synth {

using nlohmann::json;

// The base class is built first, so what() gets the joined text before the two parts are moved
// into their members.
RecipeError::RecipeError(std::string field, std::string message)
    : std::runtime_error(field + ": " + message), field_(std::move(field)), message_(std::move(message)) {}

namespace {

// An empty path is the recipe itself, so its fields carry no leading dot: "tempo", but
// "echo.delay".
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Stream formatting drops trailing zeros, so a message says 0.5 where std::to_string would say
// 0.500000.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Reads one JSON object field by field; Finish() rejects any field nobody asked for, which
// catches misspelt names instead of silently using a default.
class Fields {
public:
    Fields(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) throw RecipeError(path_.empty() ? "(recipe)" : path_, "must be an object");
    }

    const std::string& Path() const { return path_; }
    std::string PathOf(const std::string& key) const { return Join(path_, key); }

    // Marks the key as known even when it is absent; Finish() relies on every accepted key having
    // passed through here.
    const json* Get(const std::string& key) {
        used_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    // Does not mark the key as used, so a field that is only tested here still counts as unknown
    // in Finish().
    bool Has(const std::string& key) const { return j_.contains(key); }

    // The fallback is returned unchecked, so it may lie outside lo to hi and serve as a sign that
    // the field was not given.
    double Number(const std::string& key, double fallback, double lo, double hi) {
        const json* v = Get(key);
        if (!v) return fallback;
        return CheckNumber(*v, PathOf(key), lo, hi);
    }
    // The 0.0 passed on is never used, because a missing key has already thrown.
    double RequiredNumber(const std::string& key, double lo, double hi) {
        if (!Has(key)) throw RecipeError(PathOf(key), "missing");
        return Number(key, 0.0, lo, hi);
    }
    std::string String(const std::string& key, const std::string& fallback) {
        const json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_string()) throw RecipeError(PathOf(key), "must be a string");
        return v->get<std::string>();
    }
    std::string RequiredString(const std::string& key) {
        if (!Has(key)) throw RecipeError(PathOf(key), "missing");
        return String(key, "");
    }
    bool Bool(const std::string& key, bool fallback) {
        const json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_boolean()) throw RecipeError(PathOf(key), "must be true or false");
        return v->get<bool>();
    }
    // A value that is present but not among the choices is an error that lists the valid names;
    // the fallback covers only a missing field.
    template <typename T> T Choice(const std::string& key, const std::map<std::string, T>& choices, T fallback) {
        if (!Has(key)) return fallback;
        std::string s = String(key, "");
        auto it = choices.find(s);
        if (it == choices.end()) {
            std::string all;
            for (const auto& [name, value] : choices) all += (all.empty() ? "" : ", ") + name;
            throw RecipeError(PathOf(key), "unknown value \"" + s + "\" (one of " + all + ")");
        }
        return it->second;
    }

    // Must run after the last read of the object, or fields still to be read would be reported as
    // unknown. A field named "comment" is accepted in every object.
    void Finish() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!used_.count(it.key()) && it.key() != "comment") throw RecipeError(PathOf(it.key()), "unknown field");
    }

    // Both limits are allowed values. It is static so that list elements, which have no key, can
    // be checked the same way.
    static double CheckNumber(const json& v, const std::string& path, double lo, double hi) {
        if (!v.is_number()) throw RecipeError(path, "must be a number");
        double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            throw RecipeError(path, "must be between " + Num(lo) + " and " + Num(hi) + " (is " + Num(d) + ")");
        return d;
    }

private:
    // Only a reference: the JSON value must outlive this reader.
    const json& j_;
    std::string path_;
    std::set<std::string> used_;
};

// Equal temperament around note 69 at 440 Hz; 12 steps up double the frequency, so 81 gives 880
// Hz.
double NoteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Reads one duration term as seconds: either plain seconds such as "0.5s", or a fraction of a
// whole note with optional dots. A whole note is four beats of 60 / tempo, so 2 s at tempo 120,
// where "1/4" lasts 0.5 s.
double ParseTerm(const std::string& t, double tempo) {
    if (t.empty()) throw std::invalid_argument("empty duration");
    double whole = 240.0 / tempo;
    if (t.back() == 's') {
        size_t used = 0;
        double secs = 0;
        try {
            secs = std::stod(t.substr(0, t.size() - 1), &used);
        } catch (const std::exception&) {
            // Marks a failed parse with a value no length can equal; for a lone "s" the expected
            // count is 0, so 0 would not tell them apart.
            used = std::string::npos;
        }
        // The number must fill everything before the "s", and the negated test also turns away
        // NaN.
        if (used != t.size() - 1 || !(secs > 0)) throw std::invalid_argument("bad seconds \"" + t + "\"");
        return secs;
    }
    size_t dots = 0;
    while (dots < t.size() && t[t.size() - 1 - dots] == '.') ++dots;
    std::string frac = t.substr(0, t.size() - dots);
    size_t slash = frac.find('/');
    auto integer = [&](const std::string& s) {
        // Digits only, so signs and spaces fail, and at most four of them, so stoi cannot
        // overflow.
        if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos)
            throw std::invalid_argument("bad duration \"" + t + "\"");
        return std::stoi(s);
    };
    int num = integer(slash == std::string::npos ? frac : frac.substr(0, slash));
    // Without a slash the number counts whole notes: "2" is two of them.
    int den = slash == std::string::npos ? 1 : integer(frac.substr(slash + 1));
    if (num == 0 || den == 0) throw std::invalid_argument("bad duration \"" + t + "\"");
    double value = double(num) / den, add = value;
    // Each dot adds half of what was added before: "1/4.." is 0.25 + 0.125 + 0.0625 = 0.4375 of a
    // whole note.
    for (size_t i = 0; i < dots; ++i) value += (add /= 2);
    return value * whole;
}

// Bar lines are dropped only when they stand alone between spaces; they have no effect on timing
// and are not checked against it.
std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        if (t != "|") out.push_back(t);
    return out;
}

// Empty parts are kept, so "C4+" gives "C4" and "". The parsers then reject the empty part instead
// of overlooking a stray separator.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(sep, from);
        // With no further separator, at is npos and substr cuts the count to the rest of the
        // string.
        parts.push_back(s.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// Reads groups of pitch, duration and optional velocity. "C4+E4>G4 1/4 v0.8" makes one event with
// two voices, the second with two pitch points. The cursor belongs to the caller and moves on by
// each length, so several strings in a row continue one timeline.
void ParseNotes(const std::string& text, const std::string& path, double tempo, double transpose, Track& track,
                double& cursor) {
    std::vector<std::string> tokens = Tokens(text);
    // Transposing by semitones is a factor on the frequency: 12 gives 2, and -12 gives 0.5.
    double factor = std::pow(2.0, transpose / 12.0);
    for (size_t i = 0; i < tokens.size();) {
        // The token that fail() names, counted from 1 with bar lines left out. It is moved on when
        // the duration or velocity is at fault.
        size_t first = i;
        auto fail = [&](const std::string& why) {
            throw RecipeError(path, "token " + std::to_string(first + 1) + " \"" + tokens[first] + "\": " + why);
        };
        NoteEvent ev;
        ev.start = cursor;
        const std::string& pitch = tokens[i++];
        // A rest keeps its event but has no voices, and still moves the cursor.
        if (pitch != "r") {
            for (const std::string& member : Split(pitch, '+')) {
                std::vector<double> points;
                for (const std::string& p : Split(member, '>')) {
                    try {
                        // The factor is applied after ParsePitch has checked its limits, so a
                        // transposed frequency may go beyond them.
                        points.push_back(ParsePitch(p) * factor);
                    } catch (const std::invalid_argument& e) {
                        fail(e.what());
                    }
                }
                ev.voices.push_back(std::move(points));
            }
        }
        if (i >= tokens.size()) fail("a duration must follow");
        try {
            ev.length = ParseDuration(tokens[i], tempo);
        } catch (const std::invalid_argument& e) {
            first = i;
            fail(e.what());
        }
        ++i;
        // No pitch starts with a small v, so this token cannot be the start of the next note.
        if (i < tokens.size() && tokens[i][0] == 'v') {
            first = i;
            size_t used = 0;
            try {
                ev.velocity = std::stod(tokens[i].substr(1), &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The number must fill the whole token after the "v", so "v1x" fails; "v0" is allowed.
            if (used == 0 || used != tokens[i].size() - 1 || !(ev.velocity >= 0 && ev.velocity <= 4))
                fail("velocity must be v0 to v4");
            ++i;
        }
        cursor += ev.length;
        track.events.push_back(std::move(ev));
    }
}

// All four values must be given in this order; an error names the element, as in "adsr[2]" for
// sustain.
Envelope ParseEnvelope(const json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 4) throw RecipeError(path, "must be [attack, decay, sustain, release]");
    Envelope e;
    e.attack = Fields::CheckNumber(v[0], Index(path, 0), 0, 10);
    e.decay = Fields::CheckNumber(v[1], Index(path, 1), 0, 20);
    e.sustain = Fields::CheckNumber(v[2], Index(path, 2), 0, 1);
    e.release = Fields::CheckNumber(v[3], Index(path, 3), 0, 10);
    return e;
}

// The wave is read first because the checks on several other fields depend on it. Settings that do
// not fit the wave are errors, so a recipe cannot carry options that would have no effect.
Instrument ParseInstrument(const std::string& name, const json& j, const std::string& path) {
    static const std::map<std::string, Wave> waves = {
        {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
        {"noise", Wave::Noise}, {"pluck", Wave::Pluck},       {"fm", Wave::Fm}};
    Fields f(j, path);
    Instrument in;
    in.name = name;
    if (!f.Has("wave")) throw RecipeError(f.PathOf("wave"), "missing");
    in.wave = f.Choice("wave", waves, Wave::Sine);
    in.volume = f.Number("volume", 1.0, 0, 4);
    if (const json* v = f.Get("adsr")) in.env = ParseEnvelope(*v, f.PathOf("adsr"));
    // Tests with Has() alone; the field itself is read further down, which also marks it as known.
    auto onlyFor = [&](const char* key, Wave wave, const char* waveName) {
        if (f.Has(key) && in.wave != wave)
            throw RecipeError(f.PathOf(key), std::string("needs wave \"") + waveName + "\"");
    };
    onlyFor("harmonics", Wave::Sine, "sine");
    onlyFor("duty", Wave::Square, "square");
    onlyFor("fm", Wave::Fm, "fm");
    onlyFor("pluck", Wave::Pluck, "pluck");
    if (const json* v = f.Get("harmonics")) {
        std::string hp = f.PathOf("harmonics");
        // The size is checked before any element is read, so an empty list is an error and not a
        // request for the default.
        if (!v->is_array() || v->empty() || v->size() > 16) throw RecipeError(hp, "must be a list of 1 to 16 numbers");
        for (size_t i = 0; i < v->size(); ++i)
            in.harmonics.push_back(Fields::CheckNumber((*v)[i], Index(hp, i), -1, 1));
    }
    in.duty = f.Number("duty", 0.5, 0.05, 0.95);
    if (f.Has("detune") && (in.wave == Wave::Noise || in.wave == Wave::Pluck))
        throw RecipeError(f.PathOf("detune"), "needs a tonal wave (sine, triangle, square, saw or fm)");
    in.detune = f.Number("detune", 0, 0, 100);
    in.breath = f.Number("breath", 0, 0, 1);
    in.slideTime = f.Number("slideTime", 0, 0, 10);
    if (const json* v = f.Get("vibrato")) {
        // A nested object gets its own reader and needs its own Finish(), since the outer one
        // looks only at the names of its own fields.
        Fields g(*v, f.PathOf("vibrato"));
        in.vibratoRate = g.RequiredNumber("rate", 0.1, 100);
        in.vibratoDepth = g.RequiredNumber("depth", 0, 12);
        in.vibratoDelay = g.Number("delay", 0, 0, 10);
        g.Finish();
    }
    if (const json* v = f.Get("tremolo")) {
        Fields g(*v, f.PathOf("tremolo"));
        in.tremoloRate = g.RequiredNumber("rate", 0.1, 100);
        in.tremoloDepth = g.RequiredNumber("depth", 0, 1);
        g.Finish();
    }
    if (const json* v = f.Get("pitchDrop")) {
        Fields g(*v, f.PathOf("pitchDrop"));
        in.pitchDrop = g.RequiredNumber("semitones", -48, 48);
        in.pitchDropTime = g.RequiredNumber("time", 0.001, 5);
        g.Finish();
    }
    if (const json* v = f.Get("fm")) {
        Fields g(*v, f.PathOf("fm"));
        in.fmRatio = g.RequiredNumber("ratio", 0.01, 32);
        in.fmIndex = g.RequiredNumber("index", 0, 40);
        in.fmDecay = g.Number("decay", 0, 0, 20);
        g.Finish();
    }
    if (const json* v = f.Get("pluck")) {
        Fields g(*v, f.PathOf("pluck"));
        in.pluckDecay = g.Number("decay", 1.5, 0.01, 30);
        in.pluckBrightness = g.Number("brightness", 0.5, 0, 1);
        g.Finish();
    }
    if (const json* v = f.Get("filter")) {
        static const std::map<std::string, FilterType> types = {
            {"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}};
        Fields g(*v, f.PathOf("filter"));
        if (!g.Has("type")) throw RecipeError(g.PathOf("type"), "missing");
        in.filter.type = g.Choice("type", types, FilterType::Lowpass);
        // Must be read before cutoff and sweepTo, whose limits depend on it: 0.05 to 64 with key
        // tracking, 10 to 20000 without.
        in.filter.keyTrack = g.Bool("keyTrack", false);
        double hi = in.filter.keyTrack ? 64 : 20000;
        in.filter.cutoff = g.RequiredNumber("cutoff", in.filter.keyTrack ? 0.05 : 10, hi);
        in.filter.q = g.Number("q", 0.707, 0.3, 30);
        // The fallback 0 lies below both lower limits, so it can only mean that no sweepTo was
        // given.
        in.filter.sweepTo = g.Number("sweepTo", 0, in.filter.keyTrack ? 0.05 : 10, hi);
        in.filter.sweepTime = g.Number("sweepTime", 0.1, 0.001, 20);
        g.Finish();
    }
    f.Finish();
    return in;
}

// Needs the recipe's tempo and complete instrument list, because durations become seconds and the
// instrument name becomes an index here.
Track ParseTrack(const json& j, const std::string& path, const Recipe& r) {
    Fields f(j, path);
    Track t;
    std::string name = f.RequiredString("instrument");
    t.instrument = -1;
    for (size_t i = 0; i < r.instruments.size(); ++i)
        if (r.instruments[i].name == name) t.instrument = int(i);
    if (t.instrument < 0) throw RecipeError(f.PathOf("instrument"), "no instrument \"" + name + "\"");
    t.volume = f.Number("volume", 1, 0, 4);
    t.pan = f.Number("pan", 0, -1, 1);
    t.gate = f.Number("gate", 1, 0.01, 1);
    t.echoSend = f.Number("echo", 1, 0, 1);
    t.reverbSend = f.Number("reverb", 1, 0, 1);
    double repeat = f.Number("repeat", 1, 1, 256);
    // The range check lets fractions such as 1.5 through, so whole numbers are enforced separately
    // before the cast.
    if (repeat != std::floor(repeat)) throw RecipeError(f.PathOf("repeat"), "must be a whole number");
    t.repeat = int(repeat);
    double transpose = f.Number("transpose", 0, -48, 48);
    std::string start = f.String("start", "");
    // An empty string counts the same as a missing start and leaves the track's default in place.
    if (!start.empty()) {
        try {
            t.start = ParseDuration(start, r.tempo);
        } catch (const std::invalid_argument& e) {
            throw RecipeError(f.PathOf("start"), e.what());
        }
    }
    const json* notes = f.Get("notes");
    std::string np = f.PathOf("notes");
    if (!notes) throw RecipeError(np, "missing");
    // Shared by all strings of a list, so each one starts where the one before it ended.
    double cursor = 0;
    if (notes->is_string()) {
        ParseNotes(notes->get<std::string>(), np, r.tempo, transpose, t, cursor);
    } else if (notes->is_array()) {
        for (size_t i = 0; i < notes->size(); ++i) {
            if (!(*notes)[i].is_string()) throw RecipeError(Index(np, i), "must be a string");
            ParseNotes((*notes)[i].get<std::string>(), Index(np, i), r.tempo, transpose, t, cursor);
        }
    } else {
        throw RecipeError(np, "must be a string or a list of strings");
    }
    // Catches text that is empty or holds only bar lines; a track made of rests alone has events
    // and passes.
    if (t.events.empty()) throw RecipeError(np, "has no notes");
    // The length of one pass, trailing rests included, without the start offset or the repeats.
    t.passLength = cursor;
    f.Finish();
    return t;
}

}  // namespace

// Returns hertz for "x" (a fixed 440), a frequency such as "220hz", or a note name with an
// optional # or b and an octave. Anything else throws std::invalid_argument.
double ParsePitch(const std::string& text) {
    std::string s = text;
    if (s == "x") return 440.0;
    if (s.size() > 2 && (s.ends_with("hz") || s.ends_with("Hz"))) {
        size_t used = 0;
        double hz = 0;
        try {
            hz = std::stod(s.substr(0, s.size() - 2), &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != s.size() - 2 || !(hz >= 10 && hz <= 20000))
            throw std::invalid_argument("frequency must be 10hz to 20000hz");
        return hz;
    }
    // Semitones above C within one octave, looked up by letter.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') throw std::invalid_argument("unknown pitch");
    int pc = steps[s[0] - 'A'];
    size_t i = 1;
    // The step may leave 0 to 11 and is not wrapped: "Cb4" gives 12 * 5 - 1 = 59, the same note as
    // "B3".
    if (i < s.size() && (s[i] == '#' || s[i] == 'b')) pc += s[i++] == '#' ? 1 : -1;
    std::string oct = s.substr(i);
    bool neg = !oct.empty() && oct[0] == '-';
    std::string digits = neg ? oct.substr(1) : oct;
    // Exactly one digit, so octaves run from -9 to 9.
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9') throw std::invalid_argument("unknown pitch");
    int octave = (digits[0] - '0') * (neg ? -1 : 1);
    // Octave -1 starts at note 0, so "A4" is 12 * 5 + 9 = 69, which is 440 Hz.
    return NoteFrequency(12 * (octave + 1) + pc);
}

// Terms joined by "+" are summed like tied notes: "1/4+1/8" at tempo 120 is 0.5 + 0.25 = 0.75 s.
// Seconds and fractions may be mixed.
double ParseDuration(const std::string& text, double tempo) {
    double total = 0;
    for (const std::string& term : Split(text, '+')) total += ParseTerm(term, tempo);
    return total;
}

// The kind comes first because it decides the default channel count and whether a length is
// required or forbidden. The first problem found ends the parse with a RecipeError.
Recipe ParseRecipe(const json& j) {
    Fields f(j, "");
    Recipe r;
    if (!f.Has("kind")) throw RecipeError("kind", "missing");
    r.kind = f.Choice<Kind>("kind", {{"effect", Kind::Effect}, {"music", Kind::Music}}, Kind::Effect);
    bool music = r.kind == Kind::Music;
    double channels = f.Number("channels", music ? 2 : 1, 1, 2);
    if (channels != 1 && channels != 2) throw RecipeError("channels", "must be 1 or 2");
    r.channels = int(channels);
    if (!music && r.channels != 1) throw RecipeError("channels", "effects are mono");
    r.tempo = f.Number("tempo", 120, 20, 400);
    r.peak = f.Number("peak", 0.8, 0.05, 0.95);
    // The upper limit is the largest unsigned 32-bit value; a double holds it exactly, so the cast
    // below loses nothing.
    double seed = f.Number("seed", 1, 0, 4294967295.0);
    if (seed != std::floor(seed)) throw RecipeError("seed", "must be a whole number");
    r.seed = std::uint64_t(seed);

    std::string length = f.String("length", "");
    if (music && length.empty()) throw RecipeError("length", "music needs a loop length");
    if (!music && !length.empty()) throw RecipeError("length", "effects end with their last note");
    if (music) {
        try {
            r.loopLength = ParseDuration(length, r.tempo);
        } catch (const std::invalid_argument& e) {
            throw RecipeError("length", e.what());
        }
        // Checked in seconds after conversion, so the same length text can pass at one tempo and
        // fail at another.
        if (r.loopLength < 2 || r.loopLength > 120)
            throw RecipeError("length", "loop must last 2 s to 120 s (is " + Num(r.loopLength) + " s)");
    }

    const json* instruments = f.Get("instruments");
    if (!instruments) throw RecipeError("instruments", "missing");
    if (!instruments->is_object() || instruments->empty())
        throw RecipeError("instruments", "must be an object of named instruments");
    // The JSON library iterates an object in key order by default, so the indexes stored in tracks
    // follow the sorted names and not the order in the file.
    for (auto it = instruments->begin(); it != instruments->end(); ++it)
        r.instruments.push_back(ParseInstrument(it.key(), it.value(), "instruments." + it.key()));

    const json* tracks = f.Get("tracks");
    if (!tracks) throw RecipeError("tracks", "missing");
    if (!tracks->is_array() || tracks->empty()) throw RecipeError("tracks", "must be a non-empty list");
    for (size_t i = 0; i < tracks->size(); ++i) {
        std::string tp = Index("tracks", i);
        r.tracks.push_back(ParseTrack((*tracks)[i], tp, r));
        const Track& t = r.tracks.back();
        // A start of 1 s and a pass of 2 s played 4 times end at 9 s.
        double end = t.start + t.passLength * t.repeat;
        // The small margin absorbs rounding when many durations are summed, so a track that
        // exactly fills the loop is accepted. Only note lengths count here, not release or echo
        // tails.
        if (music && end > r.loopLength + 1e-6)
            throw RecipeError(tp, "runs " + Num(end) + " s, past the loop end at " + Num(r.loopLength) + " s");
    }

    if (const json* v = f.Get("echo")) {
        Fields g(*v, "echo");
        std::string d = g.RequiredString("delay");
        try {
            // The delay is a musical duration and follows the tempo: "1/8" at 120 is 0.25 s.
            r.echo.delay = ParseDuration(d, r.tempo);
        } catch (const std::invalid_argument& e) {
            throw RecipeError("echo.delay", e.what());
        }
        if (r.echo.delay < 0.01 || r.echo.delay > 2) throw RecipeError("echo.delay", "must be 0.01 s to 2 s");
        r.echo.feedback = g.Number("feedback", 0.3, 0, 0.9);
        r.echo.mix = g.RequiredNumber("mix", 0, 1);
        g.Finish();
    }
    if (const json* v = f.Get("reverb")) {
        Fields g(*v, "reverb");
        r.reverb.size = g.Number("size", 0.5, 0, 1);
        r.reverb.damping = g.Number("damping", 0.5, 0, 1);
        r.reverb.mix = g.RequiredNumber("mix", 0, 1);
        g.Finish();
    }
    f.Finish();
    return r;
}

// Syntax errors have no field to point to, so they are reported under "(json)" and callers need to
// handle only RecipeError for bad text.
Recipe ParseRecipeText(const std::string& text) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw RecipeError("(json)", e.what());
    }
    return ParseRecipe(j);
}

// A recipe error is rethrown as a plain std::runtime_error with the path in front; the field then
// survives only inside the message text.
Recipe LoadRecipeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return ParseRecipeText(text.str());
    } catch (const RecipeError& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

}  // namespace synth
