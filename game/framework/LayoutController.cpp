#include "game/framework/LayoutController.h"

#include <SDL.h>

#include "engine/core/Routine.h"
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

namespace {
void ChangeSceneNow(const std::string& sceneName) {
    if (eng::World* w = eng::CurrentWorld()) w->PrepareScene(sceneName);
    BlackOutController::ToBlack([sceneName] {
        if (eng::World* w = eng::CurrentWorld()) w->LoadScene(sceneName);
        BlackOutController::FromBlack();
    });
}

bool SceneArrived(eng::World& w, const std::string& sceneName) {
    return w.GetResources().Exists("Scenes/" + sceneName + ".json");
}

// The scene asked for before it was there; further changes asked for meanwhile are dropped, as
// taps during a fade are.
std::string g_awaitedScene;

eng::Routine ChangeSceneOnArrival(std::string sceneName) {
    for (;;) {
        eng::World* w = eng::CurrentWorld();
        if (!w || SceneArrived(*w, sceneName)) break;
        // The page wakes the game when the files arrive; this is only the latest it looks again.
        co_await eng::RealSeconds{0.25};
    }
    g_awaitedScene.clear();
    ChangeSceneNow(sceneName);
}
}  // namespace

// In the web page the scenes after the title come in a package of their own, fetched once the
// title is shown: a scene asked for before its files are there is changed to when they arrive,
// with the buttons held as during a fade. On the desktop every scene is there from the start.
void LayoutController::ChangeScene(const std::string& sceneName) {
    eng::World* w = eng::CurrentWorld();
    if (!g_awaitedScene.empty()) return;
    if (!w || SceneArrived(*w, sceneName) || !BlackOutController::blackOutController) {
        ChangeSceneNow(sceneName);
        return;
    }
    SDL_Log("scene %s is still on its way: changing to it when it arrives", sceneName.c_str());
    g_awaitedScene = sceneName;
    BlackOutController::isBlackOuting = true;
    w->StartRoutine(BlackOutController::blackOutController, ChangeSceneOnArrival(sceneName));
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
