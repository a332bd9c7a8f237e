/*
 * Turns a recipe into interleaved float samples at the fixed sample rate. Render lays out the
 * voices with their times and noise seeds, sizes its buffers from the latest end, then has
 * RenderVoice synthesise each one in mono and mixes it into the dry channels and two mono effect
 * sends. Echo and reverb run on those sends and add to the dry mix. After that a music clip folds
 * its tail back onto its start, while an effect is trimmed and faded. Scaling uses a peak measured
 * after the effects and the folding, so those steps must keep their order.
 */
#include "Render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kSr = kSampleRate;

// splitmix64: the same noise on every platform and standard library, unlike <random>'s distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    double Next() {  // uniform in [-1, 1)
        // The top 53 bits fill a double's mantissa exactly; scaling by 2/2^53 and subtracting 1
        // gives the range, so 0 maps to -1.
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    std::uint64_t s_;
};

// Folds one more index into a seed. The order of arguments matters, so nested calls give track 1,
// event 2 a different seed from track 2, event 1.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    return (a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2))) * 0xD6E8FEB86659FD93ull;
}

// Trapezoidal state-variable filter: stays stable while its cutoff moves every sample.
class Svf {
public:
    void SetCutoff(double hz, double q) {
        // The upper clamp keeps the tangent's argument at or below 0.45 pi, short of the pole at
        // pi/2 where g_ would blow up. q must not be zero.
        hz = std::clamp(hz, 10.0, 0.45 * kSr);
        g_ = std::tan(std::numbers::pi * hz / kSr);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    double Process(double v0, FilterType type) {
        double v3 = v0 - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // These two integrator states carry the signal from sample to sample. SetCutoff leaves
        // them alone, which lets the cutoff move in mid-note without a restart.
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (type) {
            case FilterType::Lowpass: return v2;
            case FilterType::Highpass: return v0 - k_ * v1 - v2;
            case FilterType::Bandpass: return k_ * v1;  // unity gain at the centre
            case FilterType::None: break;
        }
        return v0;
    }

private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Correction that rounds off a step in a waveform over one sample on each side, to reduce
// aliasing. t is the phase since the step in 0..1 and dt the phase advance per sample. It runs
// from +1 just before the step to -1 at it: a saw at phase 0 gives -1 - (-1) = 0, and just before
// phase 1 gives 1 - 1 = 0, so both sides meet.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Using floor rather than truncation brings negative phases into range too: -0.25 becomes 0.75.
double Wrap(double phase) { return phase - std::floor(phase); }

// sin(2 pi x) from a table with linear interpolation: error below 1e-6, several times faster than
// std::sin in the voice loops.
class SineTable {
public:
    SineTable() {
        for (std::size_t i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * double(i) / kSize);
    }
    double operator()(double cycles) const {
        double x = Wrap(cycles) * kSize;
        auto i = std::size_t(x);
        double frac = x - double(i);
        return table_[i] + frac * (table_[i + 1] - table_[i]);
    }

private:
    static constexpr std::size_t kSize = 4096;
    // The extra entry repeats the start of the cycle, so interpolating in the last cell, 4095, can
    // read entry 4096.
    std::array<double, kSize + 1> table_{};
};

const SineTable Sin2Pi;

// Every envelope stage has a minimum length so that no voice starts or stops with a click.
constexpr double kMinRamp = 0.0008;

double Attack(const Envelope& e) { return std::max(e.attack, kMinRamp); }
double Release(const Envelope& e) { return std::max(e.release, 0.002); }

// Envelope level t seconds after the onset, ignoring the release: a linear rise to 1, then a cubic
// fall to the sustain level. With attack 0.005, decay 0.1 and sustain 0.8, t = 0.055 is halfway
// down: 0.8 + 0.2 * 0.125 = 0.825. A zero decay jumps straight to sustain.
double HeldLevel(const Envelope& e, double t) {
    double a = Attack(e);
    if (t < a) return t / a;
    double x = e.decay > 0 ? (t - a) / e.decay : 1.0;
    if (x >= 1.0) return e.sustain;
    double u = 1.0 - x;
    return e.sustain + (1.0 - e.sustain) * u * u * u;
}

// Karplus-Strong string: a noise burst circulating in a delay line one period long, softened a
// little on every pass. The delay is read fractionally so the string is in tune and can bend.
class String {
public:
    String(const Instrument& in, double hz, Rng& rng) : in_(in) {
        // Weight of the older of the two taps averaged in Next. Brightness 1 gives 0.075,
        // brightness 0 gives 0.5, the strongest softening.
        blend_ = 0.5 * (1.0 - 0.85 * in.pluckBrightness);
        int period = std::clamp(int(std::lround(kSr / hz)), 2, int(kSize) - 4);
        excitation_.resize(period);
        // Two one-pole passes: a duller pick makes a softer, less clicky attack.
        double lp1 = 0, lp2 = 0, alpha = 0.1 + 0.9 * in.pluckBrightness, mean = 0;
        for (double& x : excitation_) {
            lp1 += alpha * (rng.Next() - lp1);
            lp2 += alpha * (lp1 - lp2);
            x = lp2;
            mean += lp2;
        }
        mean /= period;
        double peak = 1e-9;
        // Subtracts the mean in place while finding the peak. The averaging in the loop does not
        // weaken a constant offset, so one left here would circulate for the whole note. The 1e-9
        // start value keeps the division below from being by zero.
        for (double& x : excitation_) peak = std::max(peak, std::abs(x -= mean));
        for (double& x : excitation_) x /= peak;
    }
    double Next(double hz) {
        // The power is recomputed only when the pitch moves; hz_ starts at 0 so that the first
        // call always sets delay_ and loss_.
        if (hz != hz_) {
            hz_ = hz;
            // Averaging two neighbouring taps itself delays the signal by about blend_ samples, so
            // that much comes off the period to stay in tune. The upper limit keeps the second
            // tap, one sample further back, inside the ring.
            delay_ = std::clamp(kSr / hz - blend_, 2.0, double(kSize) - 4.0);
            // The loop is passed hz times a second, so this per-pass gain multiplies up to 0.001
            // after pluckDecay seconds. At 440 Hz and 1.5 s that is 660 passes.
            loss_ = std::pow(0.001, 1.0 / (hz * in_.pluckDecay));
        }
        double fb = loss_ * ((1.0 - blend_) * Read(delay_) + blend_ * Read(delay_ + 1.0));
        double y = fb + (n_ < excitation_.size() ? excitation_[n_] : 0.0);
        // n_ counts on without wrapping; masking works because kSize is a power of two.
        line_[n_ & (kSize - 1)] = y;
        ++n_;
        return y;
    }

private:
    static constexpr std::size_t kSize = 8192;
    double Read(double delay) const {
        double pos = double(n_) - delay;
        // Until a full period has been written there is nothing to read back, and the string
        // sounds the excitation alone.
        if (pos < 0) return 0.0;
        auto i = std::size_t(pos);
        double frac = pos - double(i);
        double a = line_[i & (kSize - 1)], b = line_[(i + 1) & (kSize - 1)];
        return a + frac * (b - a);  // delay >= 2, so both taps are already written
    }
    // Held by reference, so the instrument must outlive the string.
    const Instrument& in_;
    double blend_;
    double hz_ = 0, delay_ = 2, loss_ = 0;
    std::vector<double> excitation_;
    std::array<double, kSize> line_{};
    std::size_t n_ = 0;
};

// One note of one instrument, mono, from its onset to the end of its release.
std::vector<float> RenderVoice(const Instrument& in, const std::vector<double>& points, double held, Rng& rng) {
    const Envelope& env = in.env;
    double release = Release(env);
    double audible = held + release;
    // With no sustain, a note held past its decay is already silent when its release begins.
    if (env.sustain == 0 && held >= Attack(env) + env.decay) audible = Attack(env) + env.decay;
    auto frames = std::size_t(std::ceil(audible * kSr)) + 1;
    std::vector<float> out(frames);

    std::vector<double> logs;
    // Pitch is handled in octaves from here on, so slides cover equal musical intervals in equal
    // times, and drop and vibrato simply add.
    for (double p : points) logs.push_back(std::log2(p));
    double slide = in.slideTime > 0 ? in.slideTime : held;
    // The release starts from the level actually reached. A note held 0.05 s with a 0.1 s attack
    // releases from 0.5, not from the peak, which avoids a jump.
    double releaseFrom = HeldLevel(env, held);

    double harmonicSum = 0;
    for (double h : in.harmonics) harmonicSum += std::abs(h);
    double detuneRatio = std::pow(2.0, in.detune / 1200.0);
    std::unique_ptr<String> string;
    if (in.wave == Wave::Pluck) string = std::make_unique<String>(in, points.front(), rng);
    Svf filter;
    double phase = 0, phase2 = 0, modPhase = 0, modPhase2 = 0;
    // Values no real pitch or cutoff takes, so the first sample computes both.
    double lastLog = -1e9, hz = 0, lastCutoff = -1;

    // Per-sample decays by repeated multiplication: exp() per sample would dominate the run time.
    const double fmStep = in.fmDecay > 0 ? std::exp(-1.0 / (in.fmDecay * kSr)) : 1.0;
    // After pitchDropTime seconds the drop has shrunk to 1/e: 12 semitones start one octave up and
    // are about 0.37 octave up by then.
    const double dropStep = std::exp(-1.0 / (in.pitchDropTime * kSr));
    double fmIndex = in.fmIndex, drop = in.pitchDrop / 12.0;

    // One oscillator sample at carrier phase ph and modulator phase mph, both in cycles. dt
    // matters only for the step corrections. fmIndex is captured by reference, so its decay is
    // seen here.
    auto tone = [&](double ph, double mph, double dt) {
        switch (in.wave) {
            case Wave::Sine: {
                double s1 = Sin2Pi(ph);
                if (in.harmonics.empty()) return s1;
                // sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x)
                double c2 = 2.0 * Sin2Pi(ph + 0.25), prev = 0.0, cur = s1, s = 0.0;
                for (double h : in.harmonics) {
                    s += h * cur;
                    double next = c2 * cur - prev;
                    prev = cur;
                    cur = next;
                }
                // Dividing by the sum of absolute amplitudes keeps the result within -1..1
                // whatever the partials: {1, 0.5} is divided by 1.5. All-zero partials give
                // silence instead of a division by zero.
                return harmonicSum > 0 ? s / harmonicSum : 0.0;
            }
            // The quarter-cycle offset makes it start at 0 and rise like the sine: phase 0 gives 1
            // - 4 * 0.25 = 0, phase 0.25 gives 1.
            case Wave::Triangle: return 1.0 - 4.0 * std::abs(Wrap(ph + 0.25) - 0.5);
            case Wave::Square:
                // The two corrections treat the rising edge at phase 0 and the falling edge at
                // duty. The shift moves the latter to 0: with duty 0.25, phase 0.25 wraps to 0.
                return (ph < in.duty ? 1.0 : -1.0) + PolyBlep(ph, dt) - PolyBlep(Wrap(ph + 1.0 - in.duty), dt);
            case Wave::Saw: return 2.0 * ph - 1.0 - PolyBlep(ph, dt);
            // The index is in radians, while the table takes cycles, hence the division.
            case Wave::Fm: return Sin2Pi(ph + fmIndex / kTwoPi * Sin2Pi(mph));
            case Wave::Noise:
            case Wave::Pluck: break;
        }
        return 0.0;
    };

    for (std::size_t n = 0; n < frames; ++n) {
        double t = double(n) / kSr;
        double lf = logs.front();
        if (logs.size() > 1) {
            double u = std::clamp(t / slide, 0.0, 1.0) * double(logs.size() - 1);
            // Segment of the slide. With three points, three quarters of the way gives u = 1.5, so
            // k = 1 and the pitch is midway between the last two. The cap keeps k + 1 valid once u
            // reaches the final point.
            std::size_t k = std::min(std::size_t(u), logs.size() - 2);
            lf = logs[k] + (u - double(k)) * (logs[k + 1] - logs[k]);
        }
        if (in.pitchDrop != 0) {
            lf += drop;
            drop *= dropStep;
        }
        if (in.vibratoDepth > 0 && t > in.vibratoDelay) {
            double since = t - in.vibratoDelay;
            // The depth grows over the first quarter second after the delay, and the sine starts
            // at 0, so the pitch does not jump when vibrato sets in.
            lf += in.vibratoDepth / 12.0 * std::min(1.0, since / 0.25) * Sin2Pi(in.vibratoRate * since);
        }
        if (lf != lastLog) {
            lastLog = lf;
            // The cap holds the fundamental below half the sample rate, however far drop or
            // vibrato push it.
            hz = std::min(std::exp2(lf), 0.45 * kSr);
        }
        double dt = hz / kSr;

        double s;
        if (in.wave == Wave::Noise) {
            s = rng.Next();
        } else if (in.wave == Wave::Pluck) {
            s = string->Next(hz);
        } else {
            s = tone(phase, modPhase, dt);
            if (in.detune > 0) s = 0.5 * (s + tone(phase2, modPhase2, dt * detuneRatio));
            // Stepped once per sample, after both oscillators have used the same index.
            fmIndex *= fmStep;
        }
        if (in.breath > 0) s += in.breath * rng.Next();
        phase = Wrap(phase + dt);
        phase2 = Wrap(phase2 + dt * detuneRatio);
        modPhase = Wrap(modPhase + dt * in.fmRatio);
        modPhase2 = Wrap(modPhase2 + dt * detuneRatio * in.fmRatio);

        if (in.filter.type != FilterType::None) {
            // Coefficients are refreshed every fourth sample to save the power and tangent. Sample
            // 0 is included, so the filter is set before its first use.
            if ((n & 3) == 0) {
                const Filter& f = in.filter;
                double base = f.keyTrack ? f.cutoff * hz : f.cutoff;
                double cutoff = base;
                if (f.sweepTo > 0) {
                    double to = f.keyTrack ? f.sweepTo * hz : f.sweepTo;
                    // Sweeps by ratio rather than by difference: from 1000 to 4000 Hz, the halfway
                    // point is 2000.
                    cutoff = base * std::pow(to / base, std::min(t / f.sweepTime, 1.0));
                }
                if (cutoff != lastCutoff) filter.SetCutoff(lastCutoff = cutoff, f.q);
            }
            s = filter.Process(s, in.filter.type);
        }

        double level;
        if (t < held) {
            level = HeldLevel(env, t);
        } else {
            double u = 1.0 - std::min((t - held) / release, 1.0);
            level = releaseFrom * u * u * u;
        }
        // The quarter-cycle offset starts the tremolo at full level. It then dips to 1 -
        // tremoloDepth, so 0.5 swings between 1 and 0.5.
        if (in.tremoloDepth > 0) level *= 1.0 - in.tremoloDepth * 0.5 * (1.0 - Sin2Pi(in.tremoloRate * t + 0.25));
        out[n] = float(s * level * in.volume);
    }
    return out;
}

// Delay line with a one-pole lowpass in its feedback path: a higher damp dulls each repeat more. n
// must be at least 1.
class Comb {
public:
    explicit Comb(std::size_t n) : buf_(n) {}
    float Process(float in, float feedback, float damp) {
        float out = buf_[i_];
        store_ = out * (1.0f - damp) + store_ * damp;
        buf_[i_] = in + store_ * feedback;
        if (++i_ == buf_.size()) i_ = 0;
        return out;
    }

private:
    std::vector<float> buf_;
    std::size_t i_ = 0;
    float store_ = 0;
};

class Allpass {
public:
    explicit Allpass(std::size_t n) : buf_(n) {}
    float Process(float in) {
        float b = buf_[i_];
        buf_[i_] = in + b * 0.5f;
        if (++i_ == buf_.size()) i_ = 0;
        return b - in;
    }

private:
    std::vector<float> buf_;
    std::size_t i_ = 0;
};

// A Schroeder-Moorer room: parallel damped combs into series allpasses, the right channel's
// lines slightly longer for width.
void ApplyReverb(const Reverb& rv, const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right,
                 bool stereo) {
    static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allpasses[] = {556, 441, 341, 225};
    const float feedback = float(0.7 + 0.28 * rv.size), damp = float(0.4 * rv.damping);
    const float wet = float(3.0 * rv.mix);
    for (int ch = 0; ch < (stereo ? 2 : 1); ++ch) {
        std::vector<Comb> c;
        std::vector<Allpass> a;
        for (int n : combs) c.emplace_back(std::size_t(n + 23 * ch));
        for (int n : allpasses) a.emplace_back(std::size_t(n + 23 * ch));
        std::vector<float>& out = ch == 0 ? left : right;
        // Adds to what the channels already hold. Both get the same mono send, so only the
        // differing line lengths separate left from right.
        for (std::size_t i = 0; i < send.size(); ++i) {
            float in = send[i] * 0.015f, sum = 0;
            for (Comb& comb : c) sum += comb.Process(in, feedback, damp);
            for (Allpass& ap : a) sum = ap.Process(sum);
            out[i] += wet * sum;
        }
    }
}

double ReverbTail(const Reverb& rv) {
    if (rv.mix <= 0) return 0;
    double feedback = 0.7 + 0.28 * rv.size;
    // Passes needed to fall to 1e-4, at 0.04 s each, slightly more than the longest comb (1640
    // samples, 0.037 s). Size 0.5 gives feedback 0.84, about 53 passes and 2.2 s; size 1 would
    // take 18 s and is capped.
    return std::min(10.0, 0.04 * std::log(1e-4) / std::log(feedback) + 0.1);
}

double EchoTail(const Echo& e) {
    if (e.mix <= 0) return 0;
    // Repeats until the echo falls to 1e-4; feedback must stay below 1. A delay of 0.25 s with
    // feedback 0.3 needs about 7.6 repeats, so 2.2 s in all.
    double repeats = e.feedback > 0.001 ? std::log(1e-4) / std::log(e.feedback) : 0;
    return e.delay * (1.0 + repeats);
}

}  // namespace

Audio Render(const Recipe& r) {
    const bool music = r.kind == Kind::Music;
    const bool stereo = r.channels == 2;

    // Lay out every voice first: the clip's length depends on the last one to fall silent.
    struct Placed {
        const Track* track;
        double start;
        double held;
        const std::vector<double>* points;
        double velocity;
        std::uint64_t seed;
    };
    std::vector<Placed> placed;
    // Starting from the loop length keeps music buffers at least one loop long, even if the notes
    // end early.
    double end = music ? r.loopLength : 0.0;
    for (std::size_t ti = 0; ti < r.tracks.size(); ++ti) {
        const Track& t = r.tracks[ti];
        const Instrument& in = r.instruments[t.instrument];
        for (int rep = 0; rep < t.repeat; ++rep) {
            for (std::size_t ei = 0; ei < t.events.size(); ++ei) {
                const NoteEvent& ev = t.events[ei];
                for (std::size_t vi = 0; vi < ev.voices.size(); ++vi) {
                    double start = t.start + rep * t.passLength + ev.start;
                    double held = ev.length * t.gate;
                    // Seeding by position gives each voice its own noise, independent of how much
                    // the others draw. Inserting a track or event reseeds those after it.
                    std::uint64_t seed = Mix(Mix(Mix(Mix(r.seed, ti), std::uint64_t(rep)), ei), vi);
                    placed.push_back({&t, start, held, &ev.voices[vi], ev.velocity, seed});
                    end = std::max(end, start + held + Release(in.env));
                }
            }
        }
    }
    // Notes far past the limit are refused before anything is allocated for them.
    if (!music && end > 10 * kMaxEffectSeconds)
        throw RecipeError("tracks", "effect notes run " + std::to_string(int(end)) + " s; effects end within 3 s");
    // The longer tail is enough, not the sum, because echo and reverb are fed from separate sends
    // and neither feeds the other.
    double tail = std::max(EchoTail(r.echo), ReverbTail(r.reverb)) + 0.05;
    auto total = std::size_t(std::ceil((end + tail) * kSr)) + 1;

    std::vector<float> left(total), right(stereo ? total : 0), echoSend(total), reverbSend(total);
    for (const Placed& p : placed) {
        const Track& t = *p.track;
        Rng rng(p.seed);
        std::vector<float> voice = RenderVoice(r.instruments[t.instrument], *p.points, p.held, rng);
        double gain = t.volume * p.velocity;
        // Maps pan -1..1 to 0..pi/2. Cosine and sine keep the combined power constant, and the
        // factor sqrt 2 makes the centre unity: both gains are 1 there, against 1.41 and 0 at hard
        // left.
        double angle = (t.pan + 1.0) * std::numbers::pi / 4.0;
        auto gl = float(stereo ? gain * std::cos(angle) * std::numbers::sqrt2 : gain);
        auto gr = float(gain * std::sin(angle) * std::numbers::sqrt2);
        auto ge = float(gain * t.echoSend), gv = float(gain * t.reverbSend);
        auto at = std::size_t(std::lround(p.start * kSr));
        // The inner min stops the unsigned subtraction from wrapping if a voice would start past
        // the end of the buffer.
        std::size_t n = std::min(voice.size(), total - std::min(total, at));
        for (std::size_t i = 0; i < n; ++i) {
            float s = voice[i];
            left[at + i] += gl * s;
            if (stereo) right[at + i] += gr * s;
            echoSend[at + i] += ge * s;
            reverbSend[at + i] += gv * s;
        }
    }

    if (r.echo.mix > 0) {
        auto d = std::size_t(std::lround(r.echo.delay * kSr));
        std::vector<float> wet(total);
        // Must run in ascending order, since each sample reads the wet signal one delay earlier.
        // The first repeat is at full send level; feedback scales the later ones.
        for (std::size_t i = d; i < total; ++i) wet[i] = echoSend[i - d] + float(r.echo.feedback) * wet[i - d];
        for (std::size_t i = 0; i < total; ++i) {
            float w = float(r.echo.mix) * wet[i];
            left[i] += w;
            if (stereo) right[i] += w;
        }
    }
    if (r.reverb.mix > 0) ApplyReverb(r.reverb, reverbSend, left, right, stereo);

    std::size_t frames = total;
    if (music) {
        frames = std::size_t(std::lround(r.loopLength * kSr));
        for (std::vector<float>* ch : {&left, &right}) {
            if (ch->empty()) continue;
            // Whatever rings past the loop point is added to the start, so the seam sounds as if
            // the loop had already been playing. With a 2 s loop of 88200 frames, sample 100000
            // lands on 11800; the modulo also copes with tails longer than the loop.
            for (std::size_t i = frames; i < total; ++i) (*ch)[i % frames] += (*ch)[i];
            ch->resize(frames);
        }
    }

    float peak = 0;
    for (std::vector<float>* ch : {&left, &right})
        for (float s : *ch) peak = std::max(peak, std::abs(s));
    if (!(peak > 1e-7f)) throw RecipeError("tracks", "renders silence");
    // One factor for both channels preserves the stereo balance.
    const auto scale = float(r.peak / peak);

    if (!music) {
        // The clip ends where its sound has fallen 60 dB below the peak, with a short fade.
        std::size_t last = 0;
        for (std::size_t i = 0; i < total; ++i)
            if (std::abs(left[i]) > peak * 0.001f) last = i;
        frames = std::min(total, last + 1 + std::size_t(0.005 * kSr));
        // Checked after trimming, so a tail too quiet to be kept does not count against the limit.
        if (double(frames) / kSr > kMaxEffectSeconds) {
            char secs[32];
            std::snprintf(secs, sizeof secs, "%.2f", double(frames) / kSr);
            throw RecipeError("tracks", std::string("effect rings for ") + secs + " s; effects end within 3 s");
        }
        std::size_t fade = std::min(frames, std::size_t(0.01 * kSr));
        // Works backwards from the end: the last frame is multiplied by 0, and the gain rises
        // towards 1 over 10 ms.
        for (std::size_t i = 0; i < fade; ++i) left[frames - 1 - i] *= float(i) / float(fade);
    }

    Audio a;
    a.channels = r.channels;
    a.samples.resize(frames * r.channels);
    for (std::size_t i = 0; i < frames; ++i) {
        a.samples[i * r.channels] = left[i] * scale;
        if (stereo) a.samples[i * 2 + 1] = right[i] * scale;
    }
    return a;
}

}  // namespace synth
