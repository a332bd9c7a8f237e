#include "engine/platform/UserHome.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <pwd.h>
#include <unistd.h>
#endif

namespace eng {

namespace {
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && path[0] == '/' && std::filesystem::is_directory(path, ec);
}
}  // namespace

std::string UserHomeFolder() {
    if (const char* home = std::getenv("HOME"); home && IsFolder(home)) return home;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // A start without HOME (a service, `env -i`) still belongs to a user with a home.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{}, *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        IsFolder(found->pw_dir))
        return found->pw_dir;
#endif
    return "";
}

}  // namespace eng
