/*
 * Turns the text of a play script into checked lines and carries them out against the app's world.
 * Start has ParseScript split and check the whole text, then Advance takes lines one by one
 * through RunCommand, which either finishes at once or leaves framesLeft_ or settling_ set.
 * Advance works that state off a frame at a time through App::Frame, and Finish clears it and
 * records a failure. Start must come before Advance, because it fills lines_ and the report
 * functions. Wait and tap numbers go through the same parsers when checked and when run.
 */
#include "engine/app/ScriptRunner.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>

#include "engine/app/App.h"
#include "engine/core/Components.h"
#include "engine/core/World.h"

namespace eng {

namespace {

// ParseWaitFrames turns seconds into frames by multiplying by 60, so this step and that factor
// must change together.
constexpr float kFrame = 1.0f / 60.0f;

// Checks the shape only: word counts and fixed words, not the numbers, which ParseScript tests
// next. RunCommand indexes its words by these counts, so a new command needs its count here. The
// list must not be empty. An `expect` of another kind falls through to false, which leaves it to
// the game's hooks.
bool KnownEngineCommand(const std::vector<std::string>& w) {
    const std::string& c = w[0];
    if (c == "tap") return w.size() == 2 || (w.size() == 5 && w[2] == "at");
    if (c == "wait" || c == "wait-seconds" || c == "screenshot") return w.size() == 2;
    if (c == "settle" || c == "pause" || c == "resume") return w.size() == 1;
    if (c == "expect" && w.size() >= 3) {
        if (w[1] == "scene") return w.size() == 3;
        if (w[1] == "active") return w.size() == 4 && (w[3] == "yes" || w[3] == "no");
        if (w[1] == "text") return w.size() == 4;
    }
    return false;
}

std::string Trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

}  // namespace

// Blanks, a quote or a # matter only where a word could begin. So `tap "New Game" # go` gives two
// words, while `a#b` stays one word and a quote inside a bare word is an ordinary character. An
// empty pair of quotes gives an empty word, which lets `expect text` ask for empty text.
std::vector<std::string> SplitScriptLine(const std::string& line, bool* ok) {
    std::vector<std::string> words;
    *ok = true;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        if (line[i] == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before n makes a line break; before any other character it yields
                // that character, which is how a quote or a backslash gets into a word. As the
                // very last character of the line it is kept as it is.
                if (c == '\\' && i < line.size()) {
                    char n = line[i++];
                    w += n == 'n' ? '\n' : n;
                } else {
                    w += c;
                }
            }
            // The unfinished word is still added, so a line with an open quote never looks like a
            // blank one to ParseScript.
            if (!closed) *ok = false;
            words.push_back(w);
        } else {
            size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// *expected is filled in before any test, so it is set on success too. Seconds round to the
// nearest frame: 0.35 gives 21 frames, 0.01 gives 0.6 and so 1, and 0.008 gives 0.48 and so none.
bool ParseWaitFrames(const std::string& command, const std::string& number, long long* frames, std::string* expected) {
    const bool seconds = command == "wait-seconds";
    *expected = seconds ? "a number of seconds from 0 to " + std::to_string(kMaxWaitFrames / 60)
                        : "a frame count from 0 to " + std::to_string(kMaxWaitFrames);
    // Whole text only, in plain decimal: no sign tricks, hex, exponents of nan or inf, or trailing junk.
    const char* allowed = seconds ? "0123456789." : "0123456789";
    if (number.empty() || number.find_first_not_of(allowed) != std::string::npos) return false;
    if (seconds) {
        // A second point would make std::stod stop early and ignore the rest, and a lone point
        // would make it throw.
        if (number.find('.') != number.rfind('.') || number == ".") return false;
        if (number.size() > 12) return false;
        const double s = std::stod(number);
        // The limit is tested before rounding, on the exact product: 3600 seconds is 216000 frames
        // and just passes.
        if (!std::isfinite(s) || s * 60.0 > static_cast<double>(kMaxWaitFrames)) return false;
        *frames = std::llround(s * 60.0);
        return true;
    }
    // Twelve digits fit easily in a long long, so std::stoll cannot throw for being out of range.
    if (number.size() > 12) return false;
    *frames = std::stoll(number);
    return *frames <= kMaxWaitFrames;
}

bool ParseTapOffset(const std::string& number, float* fraction, std::string* expected) {
    *expected = "a fraction of the box from -0.5 to 0.5";
    // Plain decimal only, as for waits: no exponents, nan, inf or trailing junk.
    const size_t digits = number.size() > 0 && number[0] == '-' ? 1 : 0;
    const std::string rest = number.substr(digits);
    // The sign is already cut off, so a minus anywhere else is refused here, as is a minus with
    // nothing after it. What passes is something std::stod reads to its end, such as -.25.
    if (rest.empty() || rest.size() > 12 || rest == "." || rest.find_first_not_of("0123456789.") != std::string::npos ||
        rest.find('.') != rest.rfind('.'))
        return false;
    const double f = std::stod(number);
    if (!(f >= -0.5 && f <= 0.5)) return false;
    *fraction = static_cast<float>(f);
    return true;
}

std::string ScriptUsage(const ScriptHooks* hooks) {
    std::string usage =
        "commands: tap NAME | tap NAME at DX DY | wait N | wait-seconds S | settle | pause | resume | expect scene "
        "NAME |\n"
        "  expect active NAME yes|no | expect text NAME \"TEXT\" | screenshot FILE";
    // Hooks may be null, for a run with the engine's commands alone.
    if (hooks && !hooks->Usage().empty()) usage += " |\n  " + hooks->Usage();
    return usage + "\n";
}

// On failure *lines still holds the good lines before the bad one, so the caller must go by the
// result and not by the list.
bool ParseScript(std::istream& in, const ScriptHooks* hooks, std::vector<ScriptLine>* lines, ScriptError* error) {
    lines->clear();
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        bool ok = true;
        std::vector<std::string> words = SplitScriptLine(raw, &ok);
        // Skipped lines have already been counted, so reported numbers match the file. A line is
        // only skipped when its quotes are sound.
        if (words.empty() && ok) continue;
        // The test of ok comes first, so the checks never see a badly quoted line. They get at
        // least one word, since blank lines were dropped above.
        const bool known = ok && (KnownEngineCommand(words) || (hooks && hooks->IsGameCommand(words)));
        if (!known) {
            *error = {number, Trimmed(raw), ok ? "unknown script command" : "a quote is not closed"};
            return false;
        }
        long long frames = 0;
        std::string expected;
        if ((words[0] == "wait" || words[0] == "wait-seconds") &&
            !ParseWaitFrames(words[0], words[1], &frames, &expected)) {
            *error = {number, Trimmed(raw), expected + ", not " + words[1]};
            return false;
        }
        float fraction = 0;
        // In `tap NAME at DX DY` the offsets are words 3 and 4. A plain `tap NAME` has two words,
        // so the loop does not run for it. The parsed values are dropped here; RunCommand parses
        // them again.
        for (size_t i = 3; words[0] == "tap" && i < words.size(); ++i) {
            if (!ParseTapOffset(words[i], &fraction, &expected)) {
                *error = {number, Trimmed(raw), expected + ", not " + words[i]};
                return false;
            }
        }
        lines->push_back({number, Trimmed(raw), std::move(words)});
    }
    return true;
}

namespace {
// What keeps the game from settling, for a failed `settle`.
std::string SettleHoldUp(const World& world, bool busy) {
    // The last answer is reached by elimination, so the tests here must cover the same conditions
    // as IsSettled.
    return busy                                                  ? "still busy"
           : world.pendingSetups > 0 || world.SceneLoadPending() ? "views still being set up"
                                                                 : "views set up too recently";
}
}  // namespace

bool IsSettled(const World& world, bool busy) {
    if (busy || world.pendingSetups > 0 || world.SceneLoadPending()) return false;
    // A negative lastSetupTime imposes no quiet time. The tiny allowance keeps a sum of frame
    // steps that rounding left just short of 0.35 s from costing another frame.
    return world.lastSetupTime < 0 || world.UnscaledTime() - world.lastSetupTime >= kSettleQuietSeconds - 1e-9;
}

// The test comes before the step, so a world already settled takes no frame. The time limit is
// measured on the world's unscaled clock, so `step` must move that clock on or the limit is never
// reached. An empty `busy` counts as not busy.
bool Settle(World& world, const std::function<bool()>& busy, const std::function<bool()>& step, std::string* why) {
    const double start = world.UnscaledTime();
    while (!IsSettled(world, busy && busy())) {
        if (world.UnscaledTime() - start > kSettleTimeoutSeconds) {
            if (why) *why = SettleHoldUp(world, busy && busy());
            return false;
        }
        if (!step()) {
            if (why) *why = "the run was stopped";
            return false;
        }
    }
    return true;
}

int ScriptRunner::Run(const std::string& file) {
    std::ifstream in(file);
    // Start has not yet filled in the default report functions here, so an unset `err` needs its
    // own fallback.
    if (!in) {
        (err ? err : [](const std::string& l) { std::cerr << l << "\n"; })("cannot read script " + file);
        return 2;
    }
    if (Start(in, file)) Advance(std::numeric_limits<long long>::max());
    return exitCode_;
}

// Resets all run state, so one runner can take several scripts in turn. Report functions set by
// the caller are kept.
bool ScriptRunner::Start(std::istream& in, const std::string&) {
    if (!out) out = [](const std::string& l) { std::cout << l << std::endl; };
    if (!err) err = [](const std::string& l) { std::cerr << l << "\n"; };
    next_ = 0;
    // It points into lines_, which ParseScript is about to clear and refill.
    current_ = nullptr;
    framesLeft_ = 0;
    settling_ = false;
    done_ = false;
    exitCode_ = 0;
    ScriptError error;
    if (!ParseScript(in, hooks_, &lines_, &error)) {
        std::string usage = ScriptUsage(hooks_);
        usage.pop_back();  // its last line break
        err("line " + std::to_string(error.line) + ": " + error.text + ": " + error.message + "\n" + usage);
        done_ = true;
        exitCode_ = 2;
        return false;
    }
    return true;
}

// Reports the stop and ends the run as well as testing for it, so callers leave their work at once
// when it returns true. lines_ must not be empty, as a line is named in the report.
bool ScriptRunner::Stopped() {
    const int signal = app_.StopSignal();
    if (!signal) return false;
    // Between commands the line about to run is named. After the last of three lines next_ is 3,
    // so it is held to index 2.
    const ScriptLine& line = current_ ? *current_ : lines_[std::min(next_, lines_.size() - 1)];
    err("line " + std::to_string(line.number) + ": " + line.text + ": stopped by " + SignalName(signal) +
        "; saving and ending the run");
    done_ = true;
    // SIGTERM, which is 15, gives 143.
    exitCode_ = 128 + signal;
    return true;
}

void ScriptRunner::Finish(const ScriptResult& r) {
    framesLeft_ = 0;
    settling_ = false;
    // The stop is looked at before the result, so a command that fails as the signal arrives ends
    // the run with the signal's code and not with 1.
    if (Stopped()) return;
    if (!r.ok) {
        out("line " + std::to_string(current_->number) + ": " + current_->text + ": " + r.expected + " / " + r.found);
        done_ = true;
        exitCode_ = 1;
    }
    current_ = nullptr;
}

// All progress is kept in members, so a call that used up its frames returns true in the middle of
// a `wait` or `settle` and the next call goes on from there.
bool ScriptRunner::Advance(long long maxFrames) {
    World& world = app_.GetWorld();
    long long frames = 0;
    while (!done_) {
        if (current_ && (framesLeft_ > 0 || settling_)) {
            if (settling_) {
                const bool busy = hooks_ && hooks_->Busy();
                if (IsSettled(world, busy)) {
                    Finish({});
                    continue;
                }
                if (world.UnscaledTime() - settleStart_ > kSettleTimeoutSeconds) {
                    Finish({false, "the game to settle within 60 s", SettleHoldUp(world, busy)});
                    continue;
                }
            }
            // The budget is tested only when a frame is about to run. Commands that need no frame
            // still run after it is spent, and a budget of 0 gets as far as the first frame.
            if (frames >= maxFrames) return true;
            if (Stopped()) break;
            app_.Frame(kFrame);
            ++frames;
            // A `wait 3` counts 2, 1, 0 and finishes after its third frame. Settling has no count
            // and is ended by the tests above.
            if (!settling_ && --framesLeft_ == 0) Finish({});
            continue;
        }
        if (next_ == lines_.size()) {
            done_ = true;
            break;
        }
        if (lines_.empty() || Stopped()) break;
        current_ = &lines_[next_++];
        const ScriptResult r = RunCommand(current_->words);
        // Failures and commands that need no frame, `wait 0` among them, end here. Others stay
        // current for the branch above.
        if (!r.ok || (framesLeft_ == 0 && !settling_)) Finish(r);
    }
    return false;
}

// Only `expect` is let through, because commands such as `tap` or `wait` would set framesLeft_
// outside Advance and disturb a running script.
std::string ScriptRunner::Check(const std::string& line) {
    bool ok = true;
    const std::vector<std::string> words = SplitScriptLine(line, &ok);
    if (!ok || words.empty() || words[0] != "expect" ||
        !(KnownEngineCommand(words) || (hooks_ && hooks_->IsGameCommand(words))))
        return "an expect command / " + line;
    const ScriptResult r = RunCommand(words);
    return r.ok ? "" : r.expected + " / " + r.found;
}

Object* ScriptRunner::FindTarget(const std::string& name) const {
    std::string leaf = name, parent;
    // For "Menu/Panel/Play" the leaf is Play and only Panel is looked for among its ancestors, at
    // any height; Menu is not compared.
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        parent = name.substr(0, slash);
        leaf = name.substr(slash + 1);
    }
    Object* found = nullptr;
    for (Object* o : app_.GetWorld().FindAll(leaf)) {
        if (!o->ActiveInHierarchy()) continue;
        if (!parent.empty()) {
            // "A/B": B somewhere under an object named A (the last path part of A).
            std::string want = parent.substr(parent.rfind('/') == std::string::npos ? 0 : parent.rfind('/') + 1);
            bool under = false;
            for (Object* p = o->Parent(); p; p = p->Parent())
                if (p->Name() == want) under = true;
            if (!under) continue;
        }
        found = o;  // draw order: the last one is the front-most
    }
    return found;
}

// All checks come before the pointer is queued, so a failed tap sends the world no input.
ScriptResult ScriptRunner::Tap(const std::string& name, float dx, float dy) {
    World& world = app_.GetWorld();
    Object* target = FindTarget(name);
    if (!target) return {false, "an active object " + name, "none"};
    if (!target->GetComponent<HitArea>()) return {false, name + " with a hit area", "no hit area"};
    float x, y;
    world.HitPoint(target, dx, dy, &x, &y);
    Object* hit = world.HitTest(x, y);
    // The object hit may be the target itself, something inside it, or one of its ancestors.
    // Anything else means the target is covered at that point.
    bool related = false;
    for (Object* p = hit; p; p = p->Parent())
        if (p == target) related = true;
    for (Object* p = target; p; p = p->Parent())
        if (p == hit) related = true;
    if (!hit || !related)
        return {false, "a tap on " + name, hit ? "the point lands on " + hit->Name() : "nothing under the point"};
    world.QueuePointerDown(x, y);
    world.QueuePointerUp(x, y);
    // One frame runs before the next command, after the press and release have been queued.
    framesLeft_ = 1;
    return {};
}

// An ok result for `wait`, `settle`, `tap` or `pause` means only that it has begun; Advance steps
// the frames that framesLeft_ or settling_ ask for.
ScriptResult ScriptRunner::RunCommand(const std::vector<std::string>& w) {
    World& world = app_.GetWorld();
    const std::string& c = w[0];
    if (c == "tap" && w.size() == 2) return Tap(w[1], 0, 0);
    if (c == "tap") {
        float dx = 0, dy = 0;
        std::string expected;
        if (!ParseTapOffset(w[3], &dx, &expected)) return {false, expected, w[3]};
        if (!ParseTapOffset(w[4], &dy, &expected)) return {false, expected, w[4]};
        return Tap(w[1], dx, dy);
    }
    if (c == "wait" || c == "wait-seconds") {
        long long frames = 0;
        std::string expected;
        if (!ParseWaitFrames(c, w[1], &frames, &expected)) return {false, expected, w[1]};
        framesLeft_ = frames;
        return {};
    }
    if (c == "settle") {
        settling_ = true;
        settleStart_ = world.UnscaledTime();
        return {};
    }
    if (c == "pause" || c == "resume") {
        app_.SetPaused(c == "pause");
        framesLeft_ = 1;
        return {};
    }
    if (c == "screenshot") {
        if (!app_.Screenshot(w[1])) return {false, "a screenshot written to " + w[1], "write failed"};
        return {};
    }
    if (c == "expect" && w[1] == "scene") {
        if (world.SceneName() != w[2]) return {false, "scene " + w[2], "scene " + world.SceneName()};
        return {};
    }
    if (c == "expect" && w[1] == "active") {
        bool want = w[3] == "yes";
        // An object that does not exist counts as not active, so `expect active NAME no` holds for
        // it too.
        bool is = FindTarget(w[2]) != nullptr;
        if (want != is) return {false, w[2] + (want ? " active" : " not active"), is ? "active" : "not active"};
        return {};
    }
    if (c == "expect" && w[1] == "text") {
        Object* o = FindTarget(w[2]);
        if (!o) return {false, "an active text box " + w[2], "none"};
        auto* t = o->GetComponent<Text>();
        if (!t) {
            // Without a text of its own, the object answers with one from its active descendants.
            // The children of one object are tested in order before going deeper, then the last
            // child pushed is searched first.
            std::vector<Object*> stack{o};
            while (!stack.empty() && !t) {
                Object* cur = stack.back();
                stack.pop_back();
                for (auto& ch : cur->Children())
                    if (ch->ActiveInHierarchy()) {
                        if ((t = ch->GetComponent<Text>())) break;
                        stack.push_back(ch.get());
                    }
            }
        }
        if (!t) return {false, "a text box " + w[2], "no text"};
        // Line breaks are shown as \n, the way a script writes them, which keeps the report on one
        // line.
        auto show = [](const std::string& s) {
            std::string r;
            for (char ch : s) r += ch == '\n' ? std::string("\\n") : std::string(1, ch);
            return "\"" + r + "\"";
        };
        if (t->text != w[3]) return {false, show(w[3]), show(t->text)};
        return {};
    }
    if (hooks_) {
        // An empty answer from the hooks falls through to the failure below.
        if (auto r = hooks_->Command(w)) return *r;
    }
    return {false, "a known command", c};
}

}  // namespace eng
