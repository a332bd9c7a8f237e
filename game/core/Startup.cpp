/*
 * Turns a language option into a language name and sets up the fade overlay and the sound service.
 */
#include "game/core/Startup.h"

#include <SDL.h>

#include "engine/core/World.h"
#include "game/core/Sound.h"

std::string Startup::LanguageName(const std::string& option) {
    if (option == "ja") return "Japanese";
    if (option == "en") return "English";
    std::string lang = "English";
    // Any other option falls back to the system's preferred locales, where only the first entry
    // counts: fr before ja still gives English.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language && std::string(locales[0].language) == "ja") lang = "Japanese";
        SDL_free(locales);
    }
    return lang;
}

void Startup::CreateKeptObjects(eng::World& world) {
    if (eng::Object* overlay = world.Instantiate("Prefabs/BlackOut", nullptr)) {
        overlay->SetKeptAcrossScenes(true);
        overlay->sortOrder = 1000;
    }
    Sound::OpenDevice();
    Sound::Initialize();
}
