#pragma once
// The game's save, opened for one run: one game at a time plays on a save file. A second copy on
// the same file reads it and plays on without ever writing to it; with no user folder to keep a
// save in, progress lives in memory only. Either way the store's status tells the player.
#include <memory>
#include <string>

#include "engine/platform/PrefStore.h"
#include "engine/platform/SaveLock.h"

struct SaveFile {
    std::string file;                     // empty: no save file
    std::unique_ptr<eng::SaveLock> lock;  // held for the whole run
    std::unique_ptr<eng::PrefStore> store;
    std::string notice;  // for the player when not empty (also logged)

    // `file` empty: prefs.sqlite in the user data folder of organisation/application.
    static SaveFile Open(const std::string& file, const std::string& organisation, const std::string& application);
};
