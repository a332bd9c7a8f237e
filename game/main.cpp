// escape: a cat is shut in a house of eight rooms. Runs in a window or headless for play scripts.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefStore.h"
#include "game/ads/AdController.h"
#include "game/ads/Share.h"
#include "game/gamescreen/GameManager.h"
#include "game/services/Analytics.h"
#include "game/services/SaveCheck.h"
#include "game/services/SaveFile.h"
#include "game/services/Settings.h"
#include "game/scripting/GameScriptHooks.h"
#include "game/startup/Initializer.h"
#include "game/services/Sound.h"
#include "game/startup/Startup.h"
#include "game/services/UserData.h"

namespace {
// What the engine is told about this game; the save folder is SDL's user data folder for
// kSaveOrganisation/kSaveApplication.
const char* const kSaveOrganisation = "escape-studio";
const char* const kSaveApplication = "escape";

eng::AppIdentity Identity() {
    eng::AppIdentity id;
    id.program = "escape";
    id.title = "Nyanko Escape";
    id.languages = {"ja", "en"};
    return id;
}
// What the screen shows, for frame reports: the scene and, on the game screen, the views in its
// room, close-up and popup layers, back to front.
std::string ShownView(const eng::World& world) {
    std::string name = world.SceneName();
    if (const GameManager* gm = GameManager::Find())
        for (const eng::ObjRef* layer : {&gm->room, &gm->detail, &gm->detail2, &gm->popup})
            if (const eng::Object* o = layer->Peek())
                for (const auto& view : o->Children()) name += "/" + view->Name();
    for (char& c : name)
        if (c == ' ') c = '_';  // one word in the report
    return name;
}

// The most resident memory the process has had so far, in bytes; 0 where it cannot be read.
long long PeakResidentBytes() {
#ifdef __linux__
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;  // in kB
#endif
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures are large short-lived buffers, many made on worker threads: in mappings of their
    // own they go back to the system when freed instead of growing every thread's heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    const eng::AppIdentity identity = Identity();
    eng::AppOptions options;
    std::string error;
    if (eng::ParseOptions(argc, argv, identity, &options, &error) != 0) {
        std::cerr << "escape: " << error << "\n" << eng::UsageText(identity);
        return 2;
    }
    if (options.help) {
        std::cout << eng::UsageText(identity);
        return 0;
    }
    std::optional<eng::StopSignals> stopSignals;
    if (options.headless) {
        stopSignals.emplace();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Sound starts with the sound service, which says in one line when there is no device.
    Uint32 flags = SDL_INIT_TIMER | SDL_INIT_EVENTS;
    if (!options.headless) flags |= SDL_INIT_VIDEO;
    if (SDL_Init(flags) != 0) {
        std::cerr << "escape: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }

    SaveFile save = SaveFile::Open(options.prefs, kSaveOrganisation, kSaveApplication);
    const std::string& prefsFile = save.file;
    const std::string& notice = save.notice;
    std::unique_ptr<eng::PrefStore>& store = save.store;
    if (!notice.empty()) std::cerr << "escape: " << notice << "\n";
    UserData::SetStore(store.get());

    // Settings come first: they may give the window its size.
    std::string contentDir = eng::FindContentDir(options.content, argv[0]);
    Settings::Load(contentDir, options.settings);
    options.content = contentDir;
    if (!options.headless && options.width == 0) {
        // Each outside its range keeps its default (logged by the settings).
        options.width = Settings::Int("window.width", 540);
        options.height = Settings::Int("window.height", 960);
    }
    if (!options.renderGiven) {
        const std::string path = Settings::String("window.render", "auto");
        if (!eng::ParseRenderPath(path, &options.render))
            std::cerr << "escape: setting window.render takes auto, software or gpu, not " << path
                      << ": drawing as auto chooses\n";
    }
    // Rasterised pictures are kept in the user's cache folder (ESCAPE_CACHE_DIR replaces it);
    // headless runs keep them only where ESCAPE_CACHE_DIR says, never in the user's folder.
    if (const char* cache = SDL_getenv("ESCAPE_CACHE_DIR"); cache && *cache)
        options.pictureCache = (std::filesystem::path(cache) / "pictures").string();
    else if (!options.headless)
        options.pictureCache = eng::PictureCacheFolder(kSaveOrganisation, kSaveApplication);
    eng::App app(options, identity);
    if (!app.Init(argv[0], &error)) {
        std::cerr << "escape: " << error << "\n";
        SDL_Quit();
        return 1;
    }
    app.safeInsets = Settings::SimulatedSafeAreaInsets();
    app.UpdateOutput();
    // A save file moved aside, held by another copy or with nowhere to go: say so where the player looks.
    if (!notice.empty() && !options.headless) eng::TellPlayer("escape", notice);
    auto commit = [&store, prefsFile] {
        // A store that never writes reports its commits as failed, so only written ones reach storage.
        const bool writes = store->HasPending();
        if (store->Commit() && writes) eng::SaveWritten(prefsFile);
    };
    app.endOfFrame.push_back(commit);
    // A failed commit retries; a store that never writes has nothing to retry.
    app.needsFrame.push_back([&store] { return store->HasPending(); });
    // ESCAPE_SAVE_CHECK=1 (the kill campaign): every frame's saved progress is held to the game's
    // rules, so a moment when a kill would leave a broken save is found even where no kill lands.
    if (const char* check = SDL_getenv("ESCAPE_SAVE_CHECK"); check && std::string(check) == "1") {
        app.endOfFrame.push_back([&store, &app] {
            const std::vector<std::string> problems = SaveCheck(*store);
            if (problems.empty()) return;
            for (const std::string& p : problems)
                std::cerr << "escape: the save after frame " << app.GetWorld().FrameCount() << " breaks a rule: " << p
                          << "\n";
            std::exit(3);
        });
    }
    app.beforeQuit = commit;
    // Analytics events go beside the save file, so a run on its own save file keeps its own log.
    if (!prefsFile.empty())
        Analytics::SetSinkFile((std::filesystem::path(prefsFile).parent_path() / "analytics.jsonl").string());
    Share::SetFolder(eng::ShareCaptureFolder(std::filesystem::path(prefsFile).parent_path().string()));
    Initializer::languageOption = options.lang.empty() ? Settings::String("language", "") : options.lang;
    if (!options.scene.empty()) BootManager::firstScene = options.scene;
    app.GetWorld().onApplicationPause = [](bool paused) { AdController::OnApplicationPause(paused); };
    // Benchmarks: ESCAPE_FRAME_TIMES=FILE logs each frame as "frame view update draw script
    // picture-bytes text-bytes peak-rss present cpu": milliseconds of the world's step with the
    // end-of-frame work before drawing (the save's commit), of drawing (its present included), and
    // of the script's commands since the last frame (screenshots are encoded there), the caches'
    // bytes, the most resident memory so far in bytes, then milliseconds of the present alone and
    // of the process's CPU time over all threads from the frame's start to its end. Headless runs
    // log when ESCAPE_DRAW_EVERY_FRAME draws every frame as the window does; a window scripted
    // with --script draws every frame; the window loop logs every frame it steps.
    std::ofstream frameTimes;
    if (const char* file = SDL_getenv("ESCAPE_FRAME_TIMES")) frameTimes.open(file);
    auto logFrame = [&app, &frameTimes](const eng::App::FrameCost& cost, double scriptMs) {
        if (!frameTimes) return;
        frameTimes << app.GetWorld().FrameCount() << ' ' << ShownView(app.GetWorld()) << ' ' << cost.workMs << ' '
                   << cost.drawMs << ' ' << scriptMs << ' ' << app.GetGraphics().CachedImageBytes() << ' '
                   << app.GetGraphics().CachedTextBytes() << ' ' << PeakResidentBytes() << ' ' << cost.presentMs << ' '
                   << cost.cpuMs << '\n';
    };
    const bool scriptedWindow = !options.headless && !options.script.empty();
    bool scripted = true;  // false once a scripted window plays on in its loop
    if ((options.headless && SDL_getenv("ESCAPE_DRAW_EVERY_FRAME")) || scriptedWindow) {
        app.endOfFrame.push_back([&app, &scripted, logFrame, scriptedWindow,
                                  last = SDL_GetPerformanceCounter()]() mutable {
            if (!scripted) return;
            // A scripted window takes its input from the script alone.
            if (scriptedWindow) {
                SDL_PumpEvents();
                SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            }
            const Uint64 drawStart = SDL_GetPerformanceCounter();
            app.RenderNow();
            const Uint64 now = SDL_GetPerformanceCounter();
            const double ms = 1e3 / double(SDL_GetPerformanceFrequency());
            const Uint64 start = app.FrameStartCounter();
            logFrame({double(drawStart - start) * ms, double(now - drawStart) * ms,
                      app.GetGraphics().PresentSeconds() * 1e3, (eng::ProcessCpuSeconds() - app.FrameStartCpu()) * 1e3},
                     double(start - last) * ms);
            // A scripted window keeps the window's pace of 60 frames a second, so pictures being
            // prepared have the time between frames they have in play.
            if (scriptedWindow) {
                const double left = 1e3 / 60 - double(SDL_GetPerformanceCounter() - start) * ms;
                if (left >= 1) SDL_Delay(Uint32(left));
            }
            last = SDL_GetPerformanceCounter();
        });
    }
    if (!options.headless) app.frameCost = [logFrame](const eng::App::FrameCost& cost) { logFrame(cost, 0); };
    // The boot scene is started directly; it sets up the run and loads the first scene.
    app.GetWorld().LoadScene("Boot");
    app.Frame(1.0f / 60.0f);
    if (app.GetWorld().SceneName() != "Boot") {
        std::cerr << "escape: the boot scene could not be loaded from " << app.GetResources().ContentDir() << "\n";
        SDL_Quit();
        return 2;
    }
    // Run until the first scene is there, so scripts start on it.
    for (int i = 0; i < 10 && app.GetWorld().SceneName() == "Boot"; ++i) app.Frame(1.0f / 60.0f);
    if (app.GetWorld().SceneName() != BootManager::firstScene) {
        std::cerr << "escape: scene " << BootManager::firstScene << " could not be loaded\n";
        SDL_Quit();
        return 2;
    }

    int rc;
    GameScriptHooks hooks;
    app.readyScene = BootManager::firstScene;
    if (options.headless || scriptedWindow) {
        rc = app.RunHeadless(&hooks);
        // The kill campaign turns its kill moments into frames with this.
        SDL_Log("%s run ended after %lld frames", options.headless ? "headless" : "scripted window",
                app.GetWorld().FrameCount());
        if (rc == 0 && options.playOn) {
            scripted = false;
            rc = app.RunWindow(&hooks);
        }
    } else {
        rc = app.RunWindow(&hooks);
    }
    commit();
    UserData::SetStore(nullptr);
    Sound::CloseDevice();
    SDL_Quit();
    return rc;
}
