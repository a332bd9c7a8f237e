// The web page's platform: a single thread, a file system in memory whose save folder the page
// copies to the browser's storage (web/escape.js), and the browser's share sheet.
#include <SDL.h>
#include <emscripten.h>

#include "engine/platform/Platform.h"

// JavaScript inside EM_ASM and EM_JS: clang-format would break its operators (=== into == =).
// clang-format off

namespace eng {

// A page without cross-origin isolation has no threads: pictures are made on the main thread.
int PictureWorkerThreads() { return 0; }
bool HasThreads() { return false; }

unsigned WindowFlags() { return SDL_WINDOW_RESIZABLE; }

// The page keeps this folder in the browser's storage, apart from the save (web/escape.js).
std::string PictureCacheFolder(const std::string&, const std::string&) { return "/pictures"; }

// Outside the save folder, so captures never reach the browser's storage.
std::string ShareCaptureFolder(const std::string&) { return "/tmp"; }

SqlitePrefStoreOptions SaveStoreOptions() {
    SqlitePrefStoreOptions options;
    options.rollbackJournal = true;  // the page copies the save folder file by file
    return options;
}

SaveStatus SaveStorageStatus() {
    // 0: the browser keeps the save; 1: it refuses to (no storage here: a private window, storage
    // turned off); 2: its storage is full.
    const int state = EM_ASM_INT({ return Module.escapeStorageState | 0; });
    if (state == 0) return {};
    return {SaveProblem::StorageRefused, state == 2 ? "the browser's storage is full" : "the browser keeps no storage here"};
}

void SaveWritten(const std::string& saveFile) {
    EM_ASM({ if (Module.escapeSaveWritten) Module.escapeSaveWritten(UTF8ToString($0)); }, saveFile.c_str());
}

void TellPlayer(const std::string&, const std::string& text) {
    EM_ASM({ if (Module.escapeTell) Module.escapeTell(UTF8ToString($0)); }, text.c_str());
}

bool OpenLink(const std::string& link, std::string*) {
    // noopener: the store's page gets no handle on the game's. A blocked popup is the browser's
    // answer to the player, not an error of the game.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, link.c_str());
    return true;
}

void ShareText(const std::string& text, const std::string& link, const std::string& copiedNotice) {
    EM_ASM({ if (Module.escapeShare) Module.escapeShare(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2)); },
           text.c_str(), link.c_str(), copiedNotice.c_str());
}

}  // namespace eng
// clang-format on
