// The page takes the browser's lock on the save (Web Locks, web/escape.js) before the game starts
// and keeps it for the tab's life; the browser drops it when the tab goes. The game reads what the
// page got.
#include <emscripten.h>

#include "engine/platform/SaveLock.h"

// JavaScript inside EM_ASM and EM_JS: clang-format would break its operators (=== into == =).
// clang-format off

namespace eng {

std::unique_ptr<SaveLock> LockSave(const std::string&, std::string* error) {
    // 1: this tab holds the lock; 0: another tab does; -1: the browser has no locks (a page not
    // served over https or from this machine), so one tab is trusted to be the only one.
    const int held = EM_ASM_INT({ return Module.escapeSaveLock === undefined ? -1 : Module.escapeSaveLock; });
    if (held != 0) return std::make_unique<SaveLock>();
    if (error) *error = "The game is already running on this save in another tab: progress made here is not saved.";
    return nullptr;
}

}  // namespace eng
// clang-format on
