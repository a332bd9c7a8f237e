/*
 * Delays a controller's set-up by one frame and keeps its view undrawn until then, while the world
 * counts the set-ups still to come. It also changes scenes behind the fade and finds button
 * handlers by name.
 */
#include "game/framework/LayoutController.h"

#include "engine/core/World.h"
#include "game/framework/BlackOutController.h"

void LayoutController::OnEnable() {
    // setupPending_ makes each controller count once, so every increase of pendingSetups is
    // matched by one decrease, here or in OnDisable.
    if (!setupPending_) {
        setupPending_ = true;
        ++GetWorld().pendingSetups;
    }
    // Until its set-up the view would show its file's defaults (a placeholder picture, empty texts).
    GetObject()->drawHeld = true;
    StartRoutine(Activation());
}

// A view disabled before its set-up gives its count back here.
void LayoutController::OnDisable() {
    if (setupPending_) {
        setupPending_ = false;
        --GetWorld().pendingSetups;
    }
}

eng::Routine LayoutController::Activation() {
    co_await eng::NextFrame{};
    if (setupPending_) {
        setupPending_ = false;
        --GetWorld().pendingSetups;
    }
    GetWorld().lastSetupTime = GetWorld().UnscaledTime();
    OnActiveLayout();
    // Released only after OnActiveLayout, so the first picture drawn is the finished one.
    GetObject()->drawHeld = false;
}

void LayoutController::ChangeScene(const std::string& sceneName) {
    if (eng::World* w = eng::CurrentWorld()) w->PrepareScene(sceneName);
    BlackOutController::ToBlack([sceneName] {
        // The world is fetched again because this runs many frames later, once the screen is
        // black.
        if (eng::World* w = eng::CurrentWorld()) w->LoadScene(sceneName);
        BlackOutController::FromBlack();
    });
}

eng::Object* LayoutController::Find(const std::string& target) const { return GetObject()->Find(target); }
void LayoutController::Show(const std::string& target) const {
    if (auto* o = Find(target)) o->SetActive(true);
}
void LayoutController::Hide(const std::string& target) const {
    if (auto* o = Find(target)) o->SetActive(false);
}

std::function<void()> LayoutController::FindHandler(const std::string& name, int argument) {
    auto it = handlers_.find(name);
    // A plain handler wins over an int handler of the same name.
    if (it != handlers_.end()) return it->second;
    auto jt = intHandlers_.find(name);
    if (jt != intHandlers_.end()) {
        auto fn = jt->second;
        // The button's argument is bound now, so the caller gets a function without parameters.
        return [fn, argument] { fn(argument); };
    }
    return nullptr;
}
