#include "base/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace cw::base {
namespace fs = std::filesystem;

std::optional<fs::path> absoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || !fs::path(value).is_absolute()) return std::nullopt;
    return fs::path(value);
}

std::optional<fs::path> homeFolder() {
    if (auto home = absoluteEnvironmentPath("HOME")) return home;
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir == '/')
        return fs::path(result->pw_dir);
    return std::nullopt;
}

namespace {

fs::path xdgFolder(const char* variable, const char* belowHome) {
    if (auto folder = absoluteEnvironmentPath(variable)) return *folder;
    if (auto home = homeFolder()) return *home / belowHome;
    return {};
}

}  // namespace

fs::path userDataFolder() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path userCacheFolder() {
    return xdgFolder("XDG_CACHE_HOME", ".cache");
}

fs::path userStateFolder() {
    return xdgFolder("XDG_STATE_HOME", ".local/state");
}

}  // namespace cw::base
