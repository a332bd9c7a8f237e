/*
 * Sets up a run once and then opens the first scene. Initializer::Awake decides the language,
 * raises isInitialized and creates the kept objects; BootManager's routine looks at that flag once
 * a frame, so the two may awake in either order. Each destroys its own object when its work is
 * done.
 */
#include "game/startup/Initializer.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/services/Settings.h"
#include "game/startup/Startup.h"

bool Initializer::isInitialized = false;
std::string Initializer::languageOption;
std::string BootManager::firstScene = "TitleScene";

void Initializer::Awake() {
    // Without this, a second Initializer would create the kept objects again.
    if (isInitialized) return;
    GetWorld().timeScale = 1;
    language = Startup::LanguageName(languageOption);
    // Notifications opened from outside do nothing in this game; registration is all it needs.
    std::string pushId = Settings::String("push.applicationId", "");
    SDL_Log("push notifications registered for application %s", pushId.empty() ? "(no id set)" : pushId.c_str());
    isInitialized = true;
    Startup::CreateKeptObjects(GetWorld());
    GetWorld().Destroy(GetObject());
}

void BootManager::Awake() {
    GetObject()->SetKeptAcrossScenes(true);
    StartRoutine(WaitForSetUp());
}

eng::Routine BootManager::WaitForSetUp() {
    while (!Initializer::isInitialized) co_await eng::NextFrame{};
    Startup::PrepareMusicOf(firstScene);
    GetWorld().LoadScene(firstScene);
    GetWorld().Destroy(GetObject());
}

REGISTER_COMPONENT(Initializer);
REGISTER_COMPONENT(BootManager);
