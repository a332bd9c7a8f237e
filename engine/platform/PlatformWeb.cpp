// The web page's platform: a single thread, a file system in memory whose save folder the page
// copies to the browser's storage (web/escape.js), and the browser's share sheet.
#include <emscripten.h>

#include "engine/platform/Platform.h"

namespace eng {

// A page without cross-origin isolation has no threads: pictures are made on the main thread.
int PictureWorkerThreads() { return 0; }

// The memory file system is lost with the page: a cache there would only double the pictures.
std::string PictureCacheFolder(const std::string&, const std::string&) { return ""; }

// Outside the save folder, so captures never reach the browser's storage.
std::string ShareCaptureFolder(const std::string&) { return "/tmp"; }

void SaveWritten(const std::string& saveFile) {
    EM_ASM({ if (Module.escapeSaveWritten) Module.escapeSaveWritten(UTF8ToString($0)); }, saveFile.c_str());
}

void ShareText(const std::string& text, const std::string& link, const std::string& copiedNotice) {
    EM_ASM({ if (Module.escapeShare) Module.escapeShare(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2)); },
           text.c_str(), link.c_str(), copiedNotice.c_str());
}

}  // namespace eng
