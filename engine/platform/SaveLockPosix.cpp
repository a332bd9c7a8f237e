// To be replaced by the desktop's real lock on the save file (being written on another branch):
// until then every desktop game gets the lock, as before there was one.
#include "engine/platform/SaveLock.h"

namespace eng {

std::unique_ptr<SaveLock> LockSave(const std::string&, std::string*) { return std::make_unique<SaveLock>(); }

}  // namespace eng
