// The desktop's platform: files on a real disk, worker threads, the clipboard.
#include <SDL.h>

#include <filesystem>

#include "engine/platform/Platform.h"
#include "engine/render/RasterCache.h"

namespace eng {

// Two: while one rasterises a large picture or writes it to the disk cache, the other gets on with
// the view's smaller ones.
int PictureWorkerThreads() { return 2; }

bool HasThreads() { return true; }

unsigned WindowFlags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }

std::string PictureCacheFolder(const std::string& organisation, const std::string& application) {
    const std::string folder = render::DefaultCacheFolder(organisation, application);
    return folder.empty() ? "" : (std::filesystem::path(folder) / "pictures").string();
}

std::string ShareCaptureFolder(const std::string& saveFolder) { return saveFolder; }

SqlitePrefStoreOptions SaveStoreOptions() { return {}; }

SaveStatus SaveStorageStatus() { return {}; }

void SaveWritten(const std::string&) {}  // the file is on the disk already

void TellPlayer(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

bool OpenLink(const std::string& link, std::string* error) {
    if (SDL_OpenURL(link.c_str()) == 0) return true;
    *error = SDL_GetError();
    return false;
}

void ShareText(const std::string& text, const std::string& link, const std::string&) {
    const std::string shared = link.empty() ? text : text + " " + link;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(shared.c_str()) != 0)
        SDL_Log("the clipboard could not take the shared text: %s", SDL_GetError());
}

}  // namespace eng
