#pragma once
// When the window's next frame runs and what time it steps. While the world has work, frames keep
// the usual pace of 60 a second, each stepping the time since the one before (at most kMaxStep).
// While the world is idle the window sleeps until an event, or until a frame before its first
// timed wait ends; the frame that ends the sleep steps one frame's time, and the time slept is
// passed to the world first (World::PassIdleTime). So a frame-counted lock, a fade or a tween
// counts the same frames as when every frame ran, and timed waits end at the same moments.
// Times are in seconds on any steady clock.
namespace eng {

class FramePacer {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kMaxStep = 0.1;  // after a stall, do not jump whole seconds

    explicit FramePacer(double now) { Restart(now); }

    // When the next frame is due, given the world's idle time now (World::IdleSeconds, after the
    // events since the last frame). Infinity: only an event can make it due.
    double Due(double idleNow) const;

    struct Step {
        float dt;           // the frame's time step
        double idlePassed;  // time slept, to pass to the world before the step
    };
    // A frame starts at now.
    Step Start(double now);
    // The frame has run and left the world idle for idleAfter seconds (World::IdleSeconds).
    void Finish(double idleAfter) { idleAfter_ = idleAfter; }
    // Goes on from now as if a frame had just run with work left, counting no time before it
    // (the first frame, and after a pause: a suspended game's clocks stand still).
    void Restart(double now) {
        last_ = now - kFrame;
        idleAfter_ = 0;
    }
    // The world had nothing for the next frames when the last one ended: wait for events.
    bool Asleep() const { return idleAfter_ > 2 * kFrame; }

private:
    double last_ = 0;       // when the last frame started
    double idleAfter_ = 0;  // the world's idle time when it ended
};

}  // namespace eng
