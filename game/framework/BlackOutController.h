#pragma once
// The full-screen fade: 14 frames to black, completions, 3 frames held, 14 frames back. Counts
// frames, not seconds, so the time scale does not affect it.
#include <functional>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Object.h"

class BlackOutController : public eng::Component {
public:
    static constexpr float fadeFrameCount = 14.0f;

    static eng::ObjRef GO;
    static BlackOutController* blackOutController;
    static bool isBlackOuting;

    // Fades to black and then runs finishAction. Calls made while a fade runs queue their action:
    // every action runs exactly once, in order, when the screen is black.
    static void ToBlack(std::function<void()> finishAction);
    // From full black back to the picture. The fade back always follows the actions, even when
    // none of them asks for it.
    static void FromBlack();
    static void DirectBlack();
    static void ForceDisable();
    static float Alpha();

    void Awake() override;
    void OnDestroy() override;

private:
    enum class State { Hidden, FadingOut, Holding, FadingIn };
    static void SetAlpha(float a);
    static void EnsureRunning();
    eng::Routine Run();
    void Tick();
    void RunCompletions();

    static State state_;
    static int step_;
    static long long lastTickFrame_;
    static bool inCompletions_;
    static bool fromBlackRequested_;
    static std::vector<std::function<void()>> pending_;
    int routineId_ = 0;
    bool running_ = false;
};
