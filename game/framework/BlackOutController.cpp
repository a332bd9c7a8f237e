/*
 * Runs the fade as a state machine whose state is static and shared by all callers. ToBlack queues
 * an action and starts or reverses the fade; one routine on the overlay's component then calls
 * Tick once a frame, which darkens the picture, runs the queue, holds the black and fades back.
 * Awake must have recorded the overlay first: without it ToBlack runs its action at once and
 * FromBlack does nothing. ClickEventBase ignores taps while isBlackOuting is set.
 */
#include "game/framework/BlackOutController.h"

#include <SDL.h>

#include <cmath>
#include <exception>

#include "engine/core/World.h"

eng::ObjRef BlackOutController::GO;
BlackOutController* BlackOutController::blackOutController = nullptr;
bool BlackOutController::isBlackOuting = false;
BlackOutController::State BlackOutController::state_ = BlackOutController::State::Hidden;
int BlackOutController::step_ = 0;
long long BlackOutController::lastTickFrame_ = -1;
bool BlackOutController::inCompletions_ = false;
bool BlackOutController::fromBlackRequested_ = false;
std::vector<std::function<void()>> BlackOutController::pending_;

namespace {
eng::ColorRect* Overlay() {
    eng::Object* o = BlackOutController::GO.Peek();
    return o ? o->GetComponent<eng::ColorRect>() : nullptr;
}
}  // namespace

void BlackOutController::Awake() {
    GO = eng::ObjRef(GetObject());
    blackOutController = this;
    state_ = State::Hidden;
    isBlackOuting = false;
    pending_.clear();
    GetObject()->SetActive(false);
}

void BlackOutController::OnDestroy() {
    // An overlay that is no longer the current one must not clear the pointer to its successor.
    if (blackOutController == this) blackOutController = nullptr;
}

float BlackOutController::Alpha() {
    auto* r = Overlay();
    return r ? r->color.a : 0.0f;
}

void BlackOutController::SetAlpha(float a) {
    if (auto* r = Overlay()) r->color = {0, 0, 0, a};
}

void BlackOutController::EnsureRunning() {
    if (!blackOutController) return;
    eng::Object* o = GO.Peek();
    if (!o) return;
    o->SetActive(true);
    // A second routine would advance step_ twice a frame and halve the fade time.
    if (!blackOutController->running_) {
        blackOutController->running_ = true;
        blackOutController->routineId_ = blackOutController->StartRoutine(blackOutController->Run());
    }
}

void BlackOutController::ToBlack(std::function<void()> finishAction) {
    if (!blackOutController || !GO.Peek()) {
        // No overlay (tests without start-up): make the change at once.
        SDL_Log("fade overlay missing: changing without the fade");
        if (finishAction) finishAction();
        return;
    }
    pending_.push_back(std::move(finishAction));
    isBlackOuting = true;
    switch (state_) {
        case State::Hidden:
            SetAlpha(0);
            state_ = State::FadingOut;
            step_ = 0;
            break;
        case State::FadingOut: break;  // the running fade will run this action too
        case State::Holding:
        // Alpha is turned back into a step: 0.5 gives 7, so seven more ticks reach full black.
        // From Holding it gives 14, and the next tick runs the action.
        case State::FadingIn:
            // Turn round from where the picture is now.
            step_ = static_cast<int>(std::lround(Alpha() * fadeFrameCount));
            state_ = State::FadingOut;
            break;
    }
    EnsureRunning();
}

void BlackOutController::FromBlack() {
    if (!blackOutController || !GO.Peek()) return;
    // RunCompletions goes on to Holding by itself after the last action. Changing the state here
    // would disturb the actions still waiting.
    if (inCompletions_) {
        fromBlackRequested_ = true;
        return;
    }
    if (state_ == State::FadingOut && !pending_.empty()) return;  // the actions still have to run
    SetAlpha(1);
    isBlackOuting = true;
    state_ = State::Holding;
    // The calling frame is the first black frame.
    eng::World* w = eng::CurrentWorld();
    // If Tick already ran in this frame, the frame is counted here; otherwise the coming Tick
    // counts it. Either way the hold lasts the same number of frames.
    step_ = (w && lastTickFrame_ == w->FrameCount() && blackOutController->running_) ? 1 : 0;
    EnsureRunning();
}

// Leaves state_ alone and starts no routine, so with no fade running the screen stays black until
// another call changes it.
void BlackOutController::DirectBlack() {
    if (!GO.Peek()) return;
    SetAlpha(1);
    GO.Peek()->SetActive(true);
    isBlackOuting = true;
}

// Queued actions are dropped without being run.
void BlackOutController::ForceDisable() {
    if (blackOutController && blackOutController->running_) {
        blackOutController->StopRoutine(blackOutController->routineId_);
        blackOutController->running_ = false;
    }
    state_ = State::Hidden;
    isBlackOuting = false;
    pending_.clear();
    if (GO.Peek()) GO.Peek()->SetActive(false);
}

eng::Routine BlackOutController::Run() {
    while (state_ != State::Hidden) {
        Tick();
        // Leaves in the same tick that hid the overlay, so running_ is cleared at once and the
        // next fade can start a new routine.
        if (state_ == State::Hidden) break;
        co_await eng::NextFrame{};
    }
    running_ = false;
}

void BlackOutController::RunCompletions() {
    inCompletions_ = true;
    fromBlackRequested_ = false;
    // Actions queued by the actions themselves run in the same pass, after the earlier ones.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // An action may call ToBlack and make pending_ grow, which can move its elements. The
        // index stays valid, and the function runs from a local copy.
        auto fn = std::move(pending_[i]);
        try {
            if (fn) fn();
        } catch (const std::exception& e) {
            // A failed action must not keep the later ones from running or leave the screen black.
            SDL_Log("fade completion failed: %s", e.what());
        }
    }
    pending_.clear();
    inCompletions_ = false;
    fromBlackRequested_ = false;
    SetAlpha(1);
    state_ = State::Holding;
    step_ = 1;  // this frame is the first black frame
}

void BlackOutController::Tick() {
    // Lets FromBlack tell whether this frame has already been counted.
    if (eng::World* w = eng::CurrentWorld()) lastTickFrame_ = w->FrameCount();
    switch (state_) {
        case State::Hidden: return;
        case State::FadingOut:
            ++step_;
            // Steps 1 to 14 give alpha 1/14 to 1. The actions run at step 15, one tick after full
            // black was set, so their work stays hidden.
            if (step_ <= fadeFrameCount) {
                SetAlpha(step_ / fadeFrameCount);
            } else {
                RunCompletions();
            }
            return;
        case State::Holding:
            ++step_;
            // Counting from 1, steps 2 and 3 keep the black and step 4 starts the fade back at
            // alpha 13/14.
            if (step_ > 3) {
                state_ = State::FadingIn;
                step_ = 1;
                SetAlpha(1 - step_ / fadeFrameCount);
            }
            return;
        case State::FadingIn:
            ++step_;
            // Alpha reaches 0 at step 14; step 15 switches the overlay off and lets taps through
            // again.
            if (step_ <= fadeFrameCount) {
                SetAlpha(1 - step_ / fadeFrameCount);
            } else {
                state_ = State::Hidden;
                isBlackOuting = false;
                if (GO.Peek()) GO.Peek()->SetActive(false);
            }
            return;
    }
}

#include "engine/core/Resources.h"
REGISTER_COMPONENT(BlackOutController);
