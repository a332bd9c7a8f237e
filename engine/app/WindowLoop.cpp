// The desktop's window loop: it sleeps in SDL's event wait while the world is idle.
#include <SDL.h>

#include <atomic>
#include <cmath>
#include <limits>

#include "engine/app/App.h"
#include "engine/app/FramePacer.h"

namespace eng {

namespace {
// Set while a window loop runs, so Wake has someone to wake.
std::atomic<bool> g_windowLoop{false};
Uint32 g_wakeEvent = 0;
}  // namespace

void App::Wake() {
    if (!g_windowLoop.load() || g_wakeEvent == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = g_wakeEvent;
    SDL_PushEvent(&e);
}

int App::RunWindow(ScriptHooks*) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    if (!g_wakeEvent) g_wakeEvent = SDL_RegisterEvents(1);
    g_windowLoop = true;
    FramePacer pacer(now());
    redraw_ = true;
    while (!quit_) {
        const bool wasPaused = paused_;
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (quit_) break;
        // A suspended game's clocks stand still: it goes on where it stopped.
        if (wasPaused && !paused_) pacer.Restart(now());
        const double idle = IdleSeconds();
        const double due = paused_ && idle > 0 ? std::numeric_limits<double>::infinity() : pacer.Due(idle);
        const double t = now();
        if (t < due) {
            if (redraw_ && !paused_) {
                Present(true);
                redraw_ = false;
            }
            const double wait = due - t;
            if (!paused_ && !pacer.Asleep()) {
                // Frames with work keep their pace; input waits for the next one, as it always has.
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            } else {
                // Asleep: any event wakes the loop, which looks again at what the world needs.
                const bool forever = wait > 24 * 3600.0;
                SDL_WaitEventTimeout(nullptr, forever ? -1 : static_cast<int>(std::ceil(wait * 1000.0)));
            }
            continue;
        }
        const FramePacer::Step step = pacer.Start(t);
        if (!paused_) world_->PassIdleTime(step.idlePassed);
        Frame(step.dt);
        if (!paused_) {
            Present(redraw_);
            redraw_ = false;
        }
        pacer.Finish(IdleSeconds());
    }
    g_windowLoop = false;
    if (beforeQuit) beforeQuit();
    return 0;
}

}  // namespace eng
