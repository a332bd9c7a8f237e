/*
 * Reads the command line into options, sets up a world with its graphics, and runs them with or
 * without a window. Init has to succeed first, because stepping, drawing and event handling use
 * the world and graphics without checking them. SDL events become pointer input in canvas
 * coordinates, pause changes or redraw requests. Stepping and drawing are separate: Frame advances
 * the world, while Present first renders into a signature and skips the real drawing when the
 * display already shows that result. Stop signals just set a flag, which the code running the
 * frames has to poll.
 */
#include "engine/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <ctime>

#include "engine/app/FramePacer.h"
#include "engine/platform/PrefStore.h"
#include "engine/render/RenderDetail.h"

namespace eng {

// Languages are joined with bars, so en and de show as en|de; an empty list shows CODE instead.
std::string UsageText(const AppIdentity& id) {
    std::string langs;
    for (const auto& l : id.languages) langs += (langs.empty() ? "" : "|") + l;
    if (langs.empty()) langs = "CODE";
    // As many spaces as the program name has characters, so the continuation lines start under the
    // first option.
    const std::string pad(id.program.size(), ' ');
    // The text after --lang is padded to a width of 10, which lines its description up with the
    // others: en|de gets 5 spaces. A list of 10 or more characters still gets one space.
    return "usage: " + id.program + " [--headless] [--script FILE] [--prefs FILE] [--lang " + langs +
           "] [--scene NAME]\n"
           "       " +
           pad +
           " [--render auto|software|gpu] [--play-on]\n"
           "       " +
           pad +
           " [--shots DIR] [--settings FILE] [--content DIR] [--fonts DIR] [--size WxH] [--help]\n"
           "  --headless       run without a window, stepping exactly 1/60 s per frame\n"
           "  --script FILE    play script to run; exit 0 when it runs to its end, 1 on a failed line. Without\n"
           "                   --headless it drives a window, 60 frames a second, each drawn\n"
           "  --play-on        with --script in a window: once the script has ended, play on in the window\n"
           "  --prefs FILE     save store file (default: the user's data folder)\n"
           "  --lang " +
           langs + std::string(langs.size() < 10 ? 10 - langs.size() : 1, ' ') +
           "text language (default: the system's preferred language)\n"
           "  --scene NAME     start in that scene once the start-up objects exist\n"
           "  --shots DIR      folder for screenshots written by scripts\n"
           "  --settings FILE  user settings file over content/settings.json\n"
           "  --content DIR    content folder (default: beside the binary)\n"
           "  --fonts DIR      draw text with the fonts listed in DIR/fonts.json, such as the content's Fonts\n"
           "                   folder of fonts cut to the game's texts (default: the system's, through fontconfig)\n"
           "  --size WxH       window size in pixels (default 540x960)\n"
           "  --render auto|software|gpu  how the window draws: the game's own software drawing straight\n"
           "                   into the window, or the graphics card's renderer; auto (the default) draws in\n"
           "                   software when the only renderer computes on the CPU\n";
}

// The match is exact, including case. On unknown text *out keeps its old value and the caller
// words the error.
bool ParseRenderPath(const std::string& text, RenderPath* out) {
    if (text == "auto")
        *out = RenderPath::Automatic;
    else if (text == "software")
        *out = RenderPath::Software;
    else if (text == "gpu")
        *out = RenderPath::Gpu;
    else
        return false;
    return true;
}

// Returns 0, or 2 with *error set. Parsing stops at the first bad argument, so *out may then be
// partly filled. A repeated option overwrites its earlier value, and --help does not end the
// parsing: a bad option after it still gives 2.
int ParseOptions(int argc, char** argv, const AppIdentity& identity, AppOptions* out, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value whatever it looks like, even if it starts with
        // dashes, and moves i on so that the loop does not read it again as an option.
        auto value = [&](std::string* dst) {
            if (i + 1 >= argc) {
                *error = "option " + a + " needs a value";
                return false;
            }
            *dst = argv[++i];
            return true;
        };
        if (a == "--headless") {
            out->headless = true;
        } else if (a == "--help" || a == "-h") {
            out->help = true;
        } else if (a == "--script") {
            if (!value(&out->script)) return 2;
        } else if (a == "--prefs") {
            if (!value(&out->prefs)) return 2;
            if (out->prefs.empty()) {
                *error = "--prefs takes a save file, not an empty path";
                return 2;
            }
            if (std::string why = CheckPrefsPath(out->prefs); !why.empty()) {
                *error = "--prefs takes a save file: " + why;
                return 2;
            }
        } else if (a == "--lang") {
            if (!value(&out->lang)) return 2;
            const auto& langs = identity.languages;
            // An identity that lists no languages accepts any code.
            if (!langs.empty() && std::find(langs.begin(), langs.end(), out->lang) == langs.end()) {
                std::string list;
                // Joins the choices as a sentence: en, de and fr become "en, de or fr".
                for (size_t i = 0; i < langs.size(); ++i)
                    list += (i == 0 ? "" : i + 1 == langs.size() ? " or " : ", ") + langs[i];
                *error = "--lang takes " + list + ", not " + out->lang;
                return 2;
            }
        } else if (a == "--scene") {
            if (!value(&out->scene)) return 2;
        } else if (a == "--shots") {
            if (!value(&out->shots)) return 2;
        } else if (a == "--settings") {
            if (!value(&out->settings)) return 2;
        } else if (a == "--content") {
            if (!value(&out->content)) return 2;
        } else if (a == "--fonts") {
            if (!value(&out->fonts)) return 2;
            if (!std::filesystem::is_regular_file(std::filesystem::path(out->fonts) / "fonts.json")) {
                *error = "--fonts takes a folder with a fonts.json, not " + out->fonts;
                return 2;
            }
        } else if (a == "--play-on") {
            out->playOn = true;
        } else if (a == "--render") {
            std::string s;
            if (!value(&s)) return 2;
            if (!ParseRenderPath(s, &out->render)) {
                *error = "--render takes auto, software or gpu, not " + s;
                return 2;
            }
            // Set for "auto" as well, so that an explicit choice can be told from the default.
            out->renderGiven = true;
        } else if (a == "--size") {
            std::string s;
            if (!value(&s)) return 2;
            int w = 0, h = 0;
            // Both numbers must be read and in range before either is stored. The lower bound also
            // keeps out 0, which Init takes as no size given.
            if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                *error = "--size takes WIDTHxHEIGHT, each from 64 to 8192, not " + s;
                return 2;
            }
            out->width = w;
            out->height = h;
        } else {
            *error = "unknown option " + a;
            return 2;
        }
    }
    // Checked after the loop because the options may come in any order.
    if (out->playOn && (out->script.empty() || out->headless)) {
        *error = "--play-on needs --script and a window (no --headless)";
        return 2;
    }
    return 0;
}

// The touch callbacks pass the codes of QueuePointer: 0 for down, 1 for up, 2 for move. They
// capture this, so they stay bound to this very object and would not follow a copy or a move.
App::App(AppOptions options, AppIdentity identity)
    : options_(std::move(options)),
      identity_(std::move(identity)),
      touch_({[this](float x, float y) { QueuePointer(0, x, y); }, [this](float x, float y) { QueuePointer(1, x, y); },
              [this](float x, float y) { QueuePointer(2, x, y); }}) {}
// The order matters: the world holds a plain pointer to the preparer, and the preparer was made
// from the graphics, so each goes before what it uses. The resources, which the world also points
// to, are not reset here and so outlast it.
App::~App() {
    world_.reset();
    preparer_.reset();
    graphics_.reset();
}

// Returns false when no graphics could be created; the resources and the world already exist by
// then, but the hooks and the first output size are not set.
bool App::Init(const char* argv0, std::string* error) {
    resources_ = std::make_unique<Resources>(FindContentDir(options_.content, argv0));
    world_ = std::make_unique<World>(resources_.get());
    if (!options_.fonts.empty()) render::UseFontFolder(options_.fonts);
    GraphicsConfig gc;
    gc.headless = options_.headless;
    // A width or height of 0 means not given: 1080x1920 headless, 540x960 in a window.
    gc.width = options_.width ? options_.width : (options_.headless ? 1080 : 540);
    gc.height = options_.height ? options_.height : (options_.headless ? 1920 : 960);
    gc.title = identity_.title;
    gc.renderPath = options_.render;
    gc.pictureCacheFolder = options_.pictureCache;
    graphics_ = Graphics::Create(gc, error);
    if (!graphics_) return false;
    preparer_ = MakePreparingGraphics(*graphics_);
    // The world borrows both the preparer and the mapping, so they must stay in place while it
    // lives.
    world_->preparing = preparer_.get();
    world_->preparingMapping = &mapping_;
    // Without picture workers, what is prepared moves on only in frames: a still screen keeps
    // them coming until it is done, so the pictures are made before they are needed.
    needsFrame.push_back([this] { return graphics_->PreparingNeedsFrames(); });
    UpdateOutput();
    // Goes to SaveFrame rather than Screenshot, so the path is used as given, without the shots
    // folder.
    world_->captureScreen = [this](const std::string& file) { return SaveFrame(file); };
    return true;
}

// Processor time used by all threads of the process, for taking differences between two readings.
// 2 s and 500000000 ns give 2.5; a failed clock call gives 0.
double ProcessCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Both clocks are read before the step, so time measured from them includes it. The endOfFrame
// callbacks run even while paused, when the world is not stepped.
void App::Frame(float dt) {
    frameStart_ = SDL_GetPerformanceCounter();
    frameStartCpu_ = ProcessCpuSeconds();
    // A paused application is suspended, as on a phone: no frame runs until it comes back.
    if (!paused_) world_->Step(dt);
    for (auto& fn : endOfFrame) fn();
}

// canvasMatch is read after SetOutput, so the mapping is fitted with whatever value that call
// leaves there.
void App::UpdateOutput() {
    int w = graphics_->OutputWidth(), h = graphics_->OutputHeight();
    world_->SetOutput(w, h, safeInsets);
    mapping_.Fit(w, h, world_->canvasMatch);
}

void App::RenderNow() {
    UpdateOutput();
    Draw();
}

// Clearing shownKnown_ makes the next Present draw even if its signature matches the last one.
// Present sets it again after its own call to this.
void App::Draw() {
    world_->Render(*graphics_, mapping_);
    shownKnown_ = false;  // drawn outside the window loop's reckoning
}

// A relative name goes under the shots folder: a/b.png with shots set to out is written to
// out/a/b.png. An absolute path is kept. A failure to create folders is not reported by itself;
// the result is that of the save.
bool App::Screenshot(const std::string& file) {
    std::filesystem::path p(file);
    if (!options_.shots.empty() && p.is_relative()) p = std::filesystem::path(options_.shots) / p;
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    return SaveFrame(p.string());
}

// The frame must be asked for before it is drawn and saved after. It draws the world as it stands,
// without stepping it.
bool App::SaveFrame(const std::string& file) {
    graphics_->KeepNextFrame();
    RenderNow();
    return graphics_->SavePng(file);
}

// Going to the background and being minimised can both report the same pause, so the callback runs
// on a change alone. paused_ is already updated when it runs.
void App::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (world_->onApplicationPause) world_->onApplicationPause(paused);
}

void App::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            redraw_ = true;
            break;
        // The renderer has lost its contents, so the picture must be drawn again though nothing in
        // the world changed.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
        case SDL_WINDOWEVENT:
            window_ = SDL_GetWindowFromID(e.window.windowID);
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false);
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // A new window shape decides the scaling again; the world sees it before its
                    // next frame (the safe-area panels fit themselves anew).
                    world_->canvasMatch = -1;
                    UpdateOutput();
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_MAXIMIZED: redraw_ = true; break;
                default: break;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Positions are fractions of the window.
            const float x = e.tfinger.x * graphics_->OutputWidth(), y = e.tfinger.y * graphics_->OutputHeight();
            if (e.type == SDL_FINGERDOWN)
                touch_.FingerDown(e.tfinger.fingerId, x, y);
            else if (e.type == SDL_FINGERUP)
                touch_.FingerUp(e.tfinger.fingerId, x, y);
            else
                touch_.FingerMove(e.tfinger.fingerId, x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // The mouse SDL makes up from the first finger: the fingers themselves are taken above.
            if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) break;
            if (!window_)
                window_ = SDL_GetWindowFromID(e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID);
            int ww = 1, wh = 1;
            // Mouse positions are in window units, while the output may have more pixels: with a
            // window 540 wide and an output of 1080, x 100 becomes 200. The checks for a size
            // above 0 avoid dividing by zero.
            if (window_) SDL_GetWindowSize(window_, &ww, &wh);
            float sx = ww > 0 ? static_cast<float>(graphics_->OutputWidth()) / ww : 1;
            float sy = wh > 0 ? static_cast<float>(graphics_->OutputHeight()) / wh : 1;
            int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            // Moves are queued whether or not a button is held; presses and releases count for the
            // left button alone.
            if (e.type == SDL_MOUSEMOTION)
                QueuePointer(2, mx * sx, my * sy);
            else if (e.button.button == SDL_BUTTON_LEFT)
                QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? 0 : 1, mx * sx, my * sy);
            break;
        }
        default: break;
    }
}

// Takes output pixels and uses the mapping as UpdateOutput last fitted it, so input after a resize
// depends on that call having been made.
void App::QueuePointer(int what, float outputX, float outputY) {
    float cx, cy;
    mapping_.ToCanvas(outputX, outputY, &cx, &cy);
    if (what == 0)
        world_->QueuePointerDown(cx, cy);
    else if (what == 1)
        world_->QueuePointerUp(cx, cy);
    else
        world_->QueuePointerMove(cx, cy);
}

// The needsFrame hooks are asked before the pause is looked at, so one that wants frames gives 0
// even while paused. Otherwise a paused application can wait for ever.
double App::IdleSeconds() const {
    for (auto& needs : needsFrame)
        if (needs()) return 0;
    return paused_ ? std::numeric_limits<double>::infinity() : world_->IdleSeconds();
}

// Returns whether it drew. The world is rendered into signature_ first, and a value equal to the
// one last shown means the display is up to date. force draws regardless.
bool App::Present(bool force) {
    UpdateOutput();
    world_->Render(signature_, mapping_);
    if (!force && shownKnown_ && signature_.Value() == shown_) {
        // With the drawing skipped, preparation that depends on frames would stand still, so it is
        // moved on here.
        if (graphics_->PreparingNeedsFrames()) graphics_->AdvancePreparing();
        return false;
    }
    // Asked for (exposed, restored, resized): what the display shows of the window is not known.
    if (force) graphics_->DrawWholeNextFrame();
    Draw();
    // Must follow Draw, which clears shownKnown_; set before it, the record would be lost and
    // every Present would draw.
    shown_ = signature_.Value();
    shownKnown_ = true;
    return true;
}

namespace {
// A volatile sig_atomic_t can be written from a signal handler without being torn. The handler
// does nothing but store the number; saving and ending happen in normal code.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }
}  // namespace

// Forgets any earlier signal before the handlers go in, and keeps the previous actions for the
// destructor. No flags are set, so a blocking system call may be interrupted instead of restarted.
StopSignals::StopSignals() {
    g_stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &term_);
    sigaction(SIGINT, &action, &interrupt_);
}

// Puts the previous handlers back but leaves the stored signal, so StopSignal still reports it
// afterwards.
StopSignals::~StopSignals() {
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGINT, &interrupt_, nullptr);
}

std::string SignalName(int signal) {
    if (signal == SIGTERM) return "SIGTERM";
    if (signal == SIGINT) return "SIGINT";
    return "signal " + std::to_string(signal);
}

// 0 while no signal has been caught; a later signal replaces an earlier one.
int App::StopSignal() const { return g_stopSignal; }

// Without a script it runs 120 frames of 1/60 s, two seconds of world time, and looks for a signal
// before each. A signal gives 128 plus its number, as shells do: SIGINT (2) gives 130, SIGTERM
// (15) gives 143. With a script the result is the runner's. Either way beforeQuit runs before
// returning.
int App::RunHeadless(ScriptHooks* hooks) {
    int rc = 0;
    if (options_.script.empty()) {
        for (int i = 0; i < 120 && !StopSignal(); ++i) Frame(1.0f / 60.0f);
        if (const int signal = StopSignal()) {
            std::cerr << "stopped by " << SignalName(signal) << "; saving and ending the run\n";
            rc = 128 + signal;
        }
    } else {
        rc = ScriptRunner(*this, hooks).Run(options_.script);
    }
    if (beforeQuit) beforeQuit();
    return rc;
}

}  // namespace eng
