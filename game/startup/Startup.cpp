#include "game/startup/Startup.h"

#include <SDL.h>

#include "engine/core/Components.h"
#include "engine/core/World.h"
#include "game/framework/BlackOutController.h"
#include "game/framework/DrawLayers.h"
#include "game/ads/AdController.h"
#include "game/gamescreen/GameManager.h"
#include "game/screens/StoryPages.h"
#include "game/screens/TitleManager.h"
#include "game/services/Sound.h"
#include "game/services/SaveNotice.h"
#include "game/services/UserData.h"
#include "game/hints/VideoScript.h"

std::string Startup::LanguageName(const std::string& option) {
    // Matched exactly: another spelling such as "JA" falls through to the system locale.
    if (option == "ja") return "Japanese";
    if (option == "en") return "English";
    std::string lang = "English";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the most preferred locale counts, so a system list of en, ja gives English.
        if (locales[0].language && std::string(locales[0].language) == "ja") lang = "Japanese";
        // SDL returns the whole list as one allocation, so a single free is enough, once the
        // language has been read.
        SDL_free(locales);
    }
    return lang;
}

void Startup::PrepareMusicOf(const std::string& scene) {
    if (scene == "GameScene") Sound::PrepareBGM(GameManager::kTune);
    if (scene == "TitleScene") Sound::PrepareBGM(TitleManager::kTune);
    if (scene == "MangaScene") Sound::PrepareBGM(MangaSceneManager::kTune);
}

void Startup::CreateKeptObjects(eng::World& world) {
    eng::Button::globalGuard = [](eng::Button&) { return !BlackOutController::isBlackOuting; };
    // The guard of scripted animations belongs to the screen that set it.
    // The story's pages as its set-up will show them, before the scene's first frames prepare them.
    world.onSceneLoaded = [&world](const std::string& scene) {
        UserData::isAnimation.Clear();
        if (scene == "MangaScene")
            MangaSceneManager::ShowStrip(world.FindObject("Opening"), world.FindObject("Ending"));
    };
    // What screens show once set up: the game screen its room and banners, the title the
    // company's banner; and the music each starts with, decoded while the screen fades.
    world.onPrepareScene = [&world](const std::string& scene, eng::Object& copy) {
        PrepareMusicOf(scene);
        if (scene == "GameScene") {
            GameManager::PrepareEntryRoom(world);
            AdController::PrepareBanner("AdBannerBottom");
            AdController::PrepareBanner("AdBannerTop");
        } else if (scene == "TitleScene") {
            AdController::PrepareBanner("AdCompanyBanner");
        } else if (scene == "MangaScene") {
            // Only the pages the story will show first: the others would hold up the worker.
            MangaSceneManager::ShowStrip(copy.FindDeep("Opening"), copy.FindDeep("Ending"));
        }
    };
    eng::Object* ads = world.CreateObject("AdController");
    ads->SetKeptAcrossScenes(true);
    ads->sortOrder = DrawLayer::kAdBanners;  // its full-screen cards lift themselves above the popups
    ads->AddComponent<AdController>();
    eng::Object* video = world.CreateObject("VideoScript");
    video->SetKeptAcrossScenes(true);
    video->AddComponent<VideoScript>();
    if (eng::Object* overlay = world.Instantiate("Prefabs/BlackOut", nullptr)) {
        overlay->SetKeptAcrossScenes(true);
        overlay->sortOrder = DrawLayer::kFade;
    }
    SaveNotice::Create(world);
    Sound::OpenDevice();
    Sound::Initialize();
}
