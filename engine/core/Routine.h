#pragma once
// Frame routines as C++20 coroutines. A routine runs its first step at once when started and is
// resumed by the world in the frame-routine phase of later frames, never again in the frame of its
// last step: a routine started in frame n waits "one frame" until n+1, and timed waits count
// from n+1.
#include "engine/core/Coroutine.h"
#include <exception>
#include <functional>
#include <utility>

namespace eng {

enum class WaitKind { None, NextFrame, ScaledSeconds, UnscaledSeconds, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double remaining = 0;  // double: long waits of 1/60 s steps must not drift by a frame
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        bool finished = false;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.promise().finished; }
    WaitState& Wait() { return handle_.promise().wait; }
    const WaitState& Wait() const { return handle_.promise().wait; }
    void Resume() {
        if (!Done()) {
            handle_.promise().wait = {};
            handle_.resume();
        }
    }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

// co_await NextFrame{}: resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {WaitKind::NextFrame, 0, {}}; }
    void await_resume() const noexcept {}
};

// co_await Seconds{0.5f}: scaled time (follows the global time scale).
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {WaitKind::ScaledSeconds, seconds, {}}; }
    void await_resume() const noexcept {}
};

struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::UnscaledSeconds, seconds, {}};
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const { h.promise().wait = {WaitKind::Until, 0, condition}; }
    void await_resume() const noexcept {}
};

}  // namespace eng
