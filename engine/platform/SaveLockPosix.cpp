// The save lock on the desktop: flock() on "<save>.lock", a file of its own beside the save.
// - flock, not fcntl: an fcntl lock belongs to the process and is dropped as soon as any
//   descriptor of that file is closed, and SQLite keeps fcntl locks of its own on the save and its
//   log files; a flock on a separate file meets none of them.
// - The kernel drops a flock with the last descriptor of the file, so a game that ends in any
//   way, SIGKILL included, leaves no lock behind. The file itself stays: removing it would let a
//   game lock a fresh file while another still holds the old one.
#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/SaveLock.h"

namespace eng {
namespace {

class FlockSaveLock final : public SaveLock {
public:
    explicit FlockSaveLock(int fd) : fd_(fd) {}
    ~FlockSaveLock() override { close(fd_); }

private:
    int fd_;
};

// The lock could not be taken for another reason than a second game (a read-only folder, a lock
// file that is no file): nobody is known to hold the save, so the store's own rules for a save it
// cannot write decide.
std::unique_ptr<SaveLock> Unheld(const std::string& lockFile, const char* why) {
    SDL_Log("The save lock %s cannot be taken (%s); playing without it", lockFile.c_str(), why);
    return std::make_unique<SaveLock>();
}

}  // namespace

std::unique_ptr<SaveLock> LockSave(const std::string& savePath, std::string* error) {
    if (error) error->clear();
    const std::string lockFile = savePath + ".lock";
    // Non-blocking: opening a FIFO left in its place must not hang the start.
    int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a flock needs no write access
    }
    if (fd < 0) return Unheld(lockFile, std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Unheld(lockFile, "not a regular file");
    }
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return std::make_unique<FlockSaveLock>(fd);
    const int why = errno;
    close(fd);
    if (why != EWOULDBLOCK) return Unheld(lockFile, std::strerror(why));
    if (error) {
        *error = "The game is already running on this save (" + savePath +
                 "): this copy plays on without saving, and the save is left as the other one keeps it";
    }
    return nullptr;
}

}  // namespace eng
#endif
