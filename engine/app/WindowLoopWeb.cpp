// The web page's frame loop: one pass a browser frame (emscripten_set_main_loop). It keeps the
// desktop loop's pacing (FramePacer): while the world is idle a pass only looks at the input, and
// steps and draws nothing, as the desktop window sleeps. The page (web/escape.js) tells it about
// the viewport, the tab being hidden or shown and the page being left; with a play script it runs
// the script in fixed 1/60 s frames, as many as fit in a browser frame, and reports to the page.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/app/FramePacer.h"

// JavaScript inside EM_ASM and EM_JS: clang-format would break its operators (=== into == =).
// clang-format off

namespace {

// The canvas's size in CSS pixels, the device's pixel ratio and the safe area's insets (CSS
// pixels) into out[0..6]; 0 when nothing changed since the last call (and not forced).
EM_JS(int, page_viewport, (double* out, int force), {
    if (!force && !Module.escapeViewportChanged) return 0;
    Module.escapeViewportChanged = false;
    const v = Module.escapeViewport();
    const values = [v.width, v.height, v.ratio, v.top, v.right, v.bottom, v.left];
    for (let i = 0; i < values.length; ++i) HEAPF64[(out >> 3) + i] = values[i];
    return 1;
});

// The play script the page was asked to run (its file in the page's file system), or "".
EM_JS(char*, page_play_script, (), {
    const path = Module.escapePlayFile || "";
    const size = lengthBytesUTF8(path) + 1;
    const text = _malloc(size);
    stringToUTF8(path, text, size);
    return text;
});

EM_JS(void, page_test_line, (const char* line), {
    Module.escapeTestLine(UTF8ToString(line));
});
EM_JS(void, page_test_end, (int exitCode), {
    Module.escapeTestEnd(exitCode);
});
EM_JS(void, page_presented, (double frames, int ready), {
    Module.escapePresented(frames, ready);
});
// The loop sleeps: the page wakes it (escape_wake) on input, a resize or the tab shown, and
// after `seconds` when that is finite.
EM_JS(void, page_sleep, (double seconds), {
    Module.escapeSleep(seconds);
});

// A frame is due a little early: the browser's frame callbacks come at the display's pace, which
// jitters around 1/60 s and must not make every other frame wait for the next one.
constexpr double kEarly = 0.004;
// What a browser frame gives a play script before it draws and hands the frame back.
constexpr double kScriptSecondsPerPass = 0.012;

double Now() { return emscripten_get_now() / 1000.0; }

}  // namespace

namespace eng {

// The page's part of the app: lives for the page's whole life (the loop never returns).
struct PageLoop {
    App& app;
    FramePacer pacer{Now()};
    ScriptRunner checker;  // the page's escapeCheck
    std::unique_ptr<ScriptRunner> script;
    bool reported = false;
    bool ready = false;
    bool wasPaused = false;  // at the end of the last pass
    bool asleep = false;     // the browser's frame callback is off until a wake
    double presented = 0;

    PageLoop(App& a, ScriptHooks* hooks) : app(a), checker(a, hooks) {}
    // Sizes the canvas for the viewport when it changed (or when forced).
    void FollowViewport(bool force);
    void Pass();
};

namespace {
PageLoop* g_page = nullptr;

void PassThunk(void* page) { static_cast<PageLoop*>(page)->Pass(); }
}  // namespace

void App::Wake() {
    if (g_page && g_page->asleep) {
        g_page->asleep = false;
        emscripten_resume_main_loop();
    }
}

void PageLoop::FollowViewport(bool force) {
    double v[7];
    if (!page_viewport(v, force ? 1 : 0) || !app.window_) return;
    const double cssW = std::max(1.0, v[0]), cssH = std::max(1.0, v[1]);
    // Sharp at the device's pixel ratio, but never more pixels than the game's 1080 x 1920 design
    // across its letterboxed area.
    const double fitW = std::min(cssW, cssH * 9.0 / 16.0);
    const double ratio = std::min(v[2] > 0 ? v[2] : 1.0, 1080.0 / fitW);
    const int w = std::max(1, int(std::lround(cssW * ratio))), h = std::max(1, int(std::lround(cssH * ratio)));
    app.safeInsets = {int(std::lround(v[3] * ratio)), int(std::lround(v[4] * ratio)), int(std::lround(v[5] * ratio)),
                      int(std::lround(v[6] * ratio))};
    // The window is made without SDL's own pixel ratio (WindowFlags): its size is the canvas's
    // pixels. SDL sizes the canvas and tells the renderer and the app (SDL_WINDOWEVENT_SIZE_CHANGED).
    int oldW = 0, oldH = 0;
    SDL_GetWindowSize(app.window_, &oldW, &oldH);
    SDL_SetWindowSize(app.window_, w, h);
    if (oldW == w && oldH == h) {  // same pixels, maybe a new safe area
        app.world_->canvasMatch = -1;
        app.UpdateOutput();
        app.redraw_ = true;
    }
}

void PageLoop::Pass() {
    App& a = app;
    FollowViewport(false);
    SDL_Event e;
    const bool scripted = script && !script->Done();
    while (SDL_PollEvent(&e)) {
        // The tab's visibility comes from the page (escape_visibility), as it happens.
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN))
            continue;
        // A play script's taps are its own.
        if (scripted && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                         e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION))
            continue;
        a.HandleEvent(e);
    }
    bool drew = false;
    if (scripted) {
        const double start = Now();
        // The first frame of the ready scene is presented even when the script moves on at once.
        while (script->Advance(1) && Now() - start < kScriptSecondsPerPass)
            if (!ready && a.world_->SceneName() == a.readyScene) break;
        drew = a.Present(a.redraw_);
        a.redraw_ = false;
        if (script->Done() && !reported) {
            reported = true;
            page_test_end(script->ExitCode());
            pacer.Restart(Now());
        }
    } else {
        if (wasPaused && !a.paused_) pacer.Restart(Now());
        const double idle = a.IdleSeconds();
        const double due =
            a.paused_ && idle > 0 ? std::numeric_limits<double>::infinity() : pacer.Due(idle) - kEarly;
        const double t = Now();
        if (t < due) {
            if (a.redraw_ && !a.paused_) {
                drew = a.Present(true);
                a.redraw_ = false;
            }
            // Nothing to do for a while: stop the browser's frame callbacks too, as the desktop
            // window waits for an event. Any input, or the frame before the next timed wait
            // ends, wakes the loop; the pacer counts the time slept as when every pass ran.
            if ((pacer.Asleep() || a.paused_) && due - t > 0.1 && !a.redraw_) {
                asleep = true;
                emscripten_pause_main_loop();
                page_sleep(due - t);
            }
        } else {
            const FramePacer::Step step = pacer.Start(t);
            if (!a.paused_) a.world_->PassIdleTime(step.idlePassed);
            a.Frame(step.dt);
            if (!a.paused_) {
                drew = a.Present(a.redraw_);
                a.redraw_ = false;
            }
            pacer.Finish(a.IdleSeconds());
        }
    }
    wasPaused = a.paused_;
    if (drew) {
        presented += 1;
        if (!ready && a.world_->SceneName() == a.readyScene) ready = true;
        page_presented(presented, ready ? 1 : 0);
    }
}

int App::RunWindow(ScriptHooks* hooks) {
    window_ = SDL_GetWindowFromID(1);
    if (!window_) window_ = SDL_GL_GetCurrentWindow();
    auto* page = new PageLoop(*this, hooks);
    g_page = page;
    page->FollowViewport(true);
    if (char* file = page_play_script()) {
        const std::string path = file;
        std::free(file);
        if (!path.empty()) {
            page->script = std::make_unique<ScriptRunner>(*this, hooks);
            page->script->out = page->script->err = [](const std::string& line) { page_test_line(line.c_str()); };
            std::ifstream in(path);
            if (!in) {
                page_test_line(("cannot read script " + path).c_str());
                page->reported = true;
                page_test_end(2);
            } else if (!page->script->Start(in, path)) {
                page->reported = true;
                page_test_end(page->script->ExitCode());
            }
        }
    }
    redraw_ = true;
    // Never returns: the page runs the loop from here on, and main's objects stay as they are.
    emscripten_set_main_loop_arg(PassThunk, page, 0, 1);
    return 0;
}

}  // namespace eng

// Called by the page (web/escape.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void escape_visibility(int hidden) {
    if (!eng::g_page) return;
    eng::App& app = eng::g_page->app;
    // Hidden: the application goes to the background, and what it has not saved (what going to
    // the background wrote among it) is saved now: a tab in the background may be closed unseen.
    app.SetPaused(hidden != 0);
    if (hidden && app.beforeQuit) app.beforeQuit();
    eng::App::Wake();
}

EMSCRIPTEN_KEEPALIVE void escape_wake() { eng::App::Wake(); }

EMSCRIPTEN_KEEPALIVE void escape_page_hide() {
    if (eng::g_page && eng::g_page->app.beforeQuit) eng::g_page->app.beforeQuit();
}

// One play-script `expect` line against the running game: "" when it holds.
EMSCRIPTEN_KEEPALIVE const char* escape_check(const char* line) {
    static std::string result;
    result = eng::g_page ? eng::g_page->checker.Check(line) : "the game has not started";
    return result.c_str();
}

}  // extern "C"
// clang-format on
