#pragma once
// One save is played by one game at a time. The holder keeps the lock for its whole run; the
// operating system (or the browser) drops it when the game ends in any way, a kill included.
#include <memory>
#include <string>

namespace eng {

class SaveLock {
public:
    virtual ~SaveLock() = default;
};

// Takes the lock for the save file at savePath. Returns null when another game holds it, with a
// sentence for the player in *error ("The game is already running on this save ..."); the caller
// then plays without writing to the save.
std::unique_ptr<SaveLock> LockSave(const std::string& savePath, std::string* error);

}  // namespace eng
