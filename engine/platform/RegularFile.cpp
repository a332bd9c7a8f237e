#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

FileRead ReadRegularFile(const std::string& file, std::string* out, std::string* error) {
    out->clear();
    // Non-blocking, so that opening a FIFO returns at once; a regular file reads as ever.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        if (error) *error = std::strerror(errno);
        return FileRead::Failed;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FileRead::NotAFile;
    }
    out->resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out->size()) {
        const ssize_t n = read(fd, out->data() + got, out->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = std::strerror(errno);
            close(fd);
            out->clear();
            return FileRead::Failed;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    close(fd);
    out->resize(got);  // cut short by a writer meanwhile: the reader's own checks find it
    return FileRead::Ok;
}

}  // namespace eng
