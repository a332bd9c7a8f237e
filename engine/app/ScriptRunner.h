#pragma once
// The play-script runner: a text file of commands, one a line, that drives the game headless by real
// taps and checks what it shows. The engine's commands live here; the game adds its own through
// ScriptHooks. Every line is checked before any runs, so a typo never runs half a script.
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class App;
class Object;
class World;

struct ScriptResult {
    bool ok = true;
    std::string expected, found;
};

// What a play script can ask of the game beyond the engine's own commands.
class ScriptHooks {
public:
    virtual ~ScriptHooks() = default;
    // A fade runs or a scripted animation plays.
    virtual bool Busy() = 0;
    // Whether the words are a well-formed game command (checked before the script runs).
    virtual bool IsGameCommand(const std::vector<std::string>& words) const = 0;
    // Runs a game command; nullopt: not a game command.
    virtual std::optional<ScriptResult> Command(const std::vector<std::string>& words) = 0;
    // The game's commands for the usage message, " | "-separated.
    virtual std::string Usage() const = 0;
};

// Splits a line into words: blanks separate, "…" quotes (with \n and \" inside), # ends the line.
// *ok is false for an unclosed quote.
std::vector<std::string> SplitScriptLine(const std::string& line, bool* ok);

struct ScriptLine {
    int number = 0;    // 1-based
    std::string text;  // the line without surrounding blanks, as failures print it
    std::vector<std::string> words;
};
struct ScriptError {
    int line = 0;
    std::string text, message;
};
// Reads and checks a whole script (comments and blank lines dropped). False with *error at the first
// line that is not a known, well-formed command.
bool ParseScript(std::istream& in, const ScriptHooks* hooks, std::vector<ScriptLine>* lines, ScriptError* error);
// `wait N` and `wait-seconds S` take from nothing up to an hour of frames.
constexpr long long kMaxWaitFrames = 60LL * 60 * 60;
// The frames a wait's number stands for; false with what it must be in *expected.
bool ParseWaitFrames(const std::string& command, const std::string& number, long long* frames, std::string* expected);
// `tap NAME at DX DY`: a point of NAME's hit box, DX of its width right of its centre and DY of its
// height above it, each from -0.5 (left or bottom edge) to 0.5 (right or top edge).
bool ParseTapOffset(const std::string& number, float* fraction, std::string* expected);
// The engine's commands and the game's, for a usage message.
std::string ScriptUsage(const ScriptHooks* hooks);

// The one rule of `settle`: no fade or scripted animation (`busy`), no view waiting for its set-up,
// no scene change pending, and 0.35 s of unscaled time since the last view was set up.
constexpr double kSettleQuietSeconds = 0.35;
constexpr double kSettleTimeoutSeconds = 60;
bool IsSettled(const World& world, bool busy);
// Steps frames until settled. False after 60 s, or when `step` returns false (the run is ending),
// with what was still going on in *why.
bool Settle(World& world, const std::function<bool()>& busy, const std::function<bool()>& step, std::string* why);

// Runs a play script on the app's world, one 1/60 s frame per step. Run takes every frame at once;
// a page that must hand each browser frame back runs it in pieces with Start and Advance, with the
// same frames and the same results.
class ScriptRunner {
public:
    ScriptRunner(App& app, ScriptHooks* hooks) : app_(app), hooks_(hooks) {}
    // 0 when the script runs to its end, 1 at a failed line, 2 for a script that cannot be read or
    // has a line that is not a command, 128 + the signal when a stop signal ends it.
    int Run(const std::string& file);

    // Reads and checks the script; false (exit code 2, reported) when it cannot run.
    bool Start(std::istream& in, const std::string& name);
    // Runs commands until maxFrames frames have been stepped or the run has ended; true while
    // more remains.
    bool Advance(long long maxFrames);
    bool Done() const { return done_; }
    int ExitCode() const { return exitCode_; }
    // One `expect …` line checked against the game as it is now: empty when it holds, else the
    // failure as a failed script line prints it ("<what was expected> / <what was found>").
    std::string Check(const std::string& line);

    // Where the run's report lines go: a failed line to `out`, unreadable scripts and stops to
    // `err` (the standard output and error by default).
    std::function<void(const std::string&)> out, err;

private:
    ScriptResult RunCommand(const std::vector<std::string>& words);
    // Ends the current command with its result, unless a stop signal came meanwhile.
    void Finish(const ScriptResult& r);
    // A stop signal has come: the run ends before the next frame. False when none came.
    bool Stopped();
    // At the point (dx, dy) of the target's hit box, in fractions of its size from its centre.
    ScriptResult Tap(const std::string& name, float dx, float dy);
    Object* FindTarget(const std::string& name) const;

    App& app_;
    ScriptHooks* hooks_;
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    const ScriptLine* current_ = nullptr;
    // The current command's frames still to step, or its settling (started at settleStart_).
    long long framesLeft_ = 0;
    bool settling_ = false;
    double settleStart_ = 0;
    bool done_ = true;
    int exitCode_ = 0;
};

}  // namespace eng
