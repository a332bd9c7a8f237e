#pragma once
// The application shell: options, the window or headless back end and the frame loop. Everything
// that names the game (title, save folder, languages, script commands) comes from the game.
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/ScriptRunner.h"
#include "engine/app/TouchTaps.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/DrawSignature.h"
#include "engine/render/Graphics.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

// What the engine is told about the game it runs.
struct AppIdentity {
    std::string program = "game";        // the command's name, for the usage text
    std::string title = "Game";          // the window's title
    std::vector<std::string> languages;  // what --lang accepts; empty: any
};

struct AppOptions {
    bool headless = false;
    std::string script, prefs, lang, scene, shots, settings, content;
    std::string pictureCache;                   // folder of rasterised pictures kept between runs; empty: none
    std::string fonts;                          // folder with a fonts.json to draw text with; empty: the system's fonts
    int width = 0, height = 0;                  // 0: default
    RenderPath render = RenderPath::Automatic;  // how a window draws
    bool renderGiven = false;                   // --render was given (else a setting may choose)
    bool playOn = false;  // a scripted window plays on in the window loop once its script has ended
    bool help = false;
};

// Returns 0 when the options are good; 2 with a message in *error otherwise.
int ParseOptions(int argc, char** argv, const AppIdentity& identity, AppOptions* out, std::string* error);
std::string UsageText(const AppIdentity& identity);
// "auto", "software" or "gpu" as a RenderPath; false for anything else.
bool ParseRenderPath(const std::string& text, RenderPath* out);
// CPU seconds the process has used, all threads together.
double ProcessCpuSeconds();
// "SIGTERM", "SIGINT", or "signal N".
std::string SignalName(int signal);

// While one exists, SIGTERM and SIGINT are noted for the frame loop (App::StopSignal) instead of
// ending the process; the old handlers come back with its end. Headless runs make one first thing,
// before SDL (told to leave signals alone), so a signal during start-up is not lost.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction term_ {
    }, interrupt_{};
};

struct PageLoop;

class App {
public:
    App(AppOptions options, AppIdentity identity);
    ~App();
    bool Init(const char* argv0, std::string* error);

    World& GetWorld() { return *world_; }
    Resources& GetResources() { return *resources_; }
    Graphics& GetGraphics() { return *graphics_; }
    const AppOptions& Options() const { return options_; }
    const CanvasMapping& Mapping() const { return mapping_; }

    // Runs at the end of every frame, after the world's step (the save store commits here).
    std::vector<std::function<void()>> endOfFrame;
    // Services outside the world that need the next frame (writes still to commit): the window
    // does not sleep while one says so.
    std::vector<std::function<bool()>> needsFrame;
    // Before the application may end: at quit, after the last frame, or (on the web) when its page
    // is left or hidden. The save store commits its last writes here.
    std::function<void()> beforeQuit;
    // The scene whose first presented frame shows the game ready to play (the web page says so).
    std::string readyScene;

    void Frame(float dt);
    // SDL's performance counter when the last Frame began (frame-time reports split a frame with it).
    uint64_t FrameStartCounter() const { return frameStart_; }
    // The process's CPU seconds over all its threads when the last Frame began.
    double FrameStartCpu() const { return frameStartCpu_; }
    // What a frame of the window loop cost, for frame-time logs: milliseconds of the step with the
    // end-of-frame work, of drawing (present included, 0 when nothing changed), of the present
    // alone, and of the process's CPU time over all threads from the frame's start to its present.
    struct FrameCost {
        double workMs = 0, drawMs = 0, presentMs = 0, cpuMs = 0;
    };
    std::function<void(const FrameCost&)> frameCost;
    void RenderNow();
    bool Screenshot(const std::string& file);
    // The world drawn now and written as PNG to file.
    bool SaveFrame(const std::string& file);
    // Window loop until quit; returns the exit code. It steps the world only while it has work or
    // input comes, sleeping in between, and presents a frame only when what it draws has changed
    // (or the window was exposed, resized or restored). One file per platform: the desktop's
    // loop; the web page's runs on the browser's frame callback and never returns, and runs a
    // play script in the page when asked (with the game's commands from hooks).
    int RunWindow(ScriptHooks* hooks = nullptr);
    // Wakes a sleeping window loop from any thread (work posted for the next frame).
    static void Wake();
    // Headless: runs the script (or a few frames when there is none); returns the exit code.
    // With StopSignals in place, SIGTERM and SIGINT end the run before its next frame, with
    // 128 + the signal's number.
    int RunHeadless(ScriptHooks* hooks);
    // The stop signal received; 0 for none.
    int StopSignal() const;

    void SetPaused(bool paused);
    void UpdateOutput();
    // Insets of the display (a notch, rounded corners) in output pixels; a desktop window has
    // none unless a setting simulates them.
    ScreenInsets safeInsets;

private:
    friend struct PageLoop;  // the web page's frame loop
    void HandleEvent(const SDL_Event& e);
    // A press (0), release (1) or move (2) at a point in output pixels, to the world's pointer.
    void QueuePointer(int what, float outputX, float outputY);
    // Whether anything needs the next frame, or how long until something does (World::IdleSeconds).
    double IdleSeconds() const;
    // Draws the world when what it draws differs from what the window shows, or when forced;
    // true when it drew.
    bool Present(bool force);
    // Draws the world with the output and mapping as they are (RenderNow brings them up to date).
    void Draw();

    AppOptions options_;
    AppIdentity identity_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<Graphics> preparer_;  // the world prepares through it on graphics_
    CanvasMapping mapping_;
    uint64_t frameStart_ = 0;
    double frameStartCpu_ = 0;
    bool paused_ = false;
    bool quit_ = false;
    // The window loop's state: the window seen in events, and the signature of what it shows.
    SDL_Window* window_ = nullptr;
    DrawSignature signature_;
    bool redraw_ = true;
    bool shownKnown_ = false;
    uint64_t shown_ = 0;
    TouchTaps touch_;
};

}  // namespace eng
