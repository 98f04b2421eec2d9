/*
 * Finds the user's folders from environment variables, falling back to the account's home folder
 * and to the user-dirs.dirs file, and reads the environment afresh on every call.
 * absoluteEnvironmentPath is the shared filter that turns empty or relative values into none.
 */
#include "base/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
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
    // When sysconf gives no size (-1 or 0), a 16384-byte buffer is used.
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

std::optional<fs::path> xdgUserFolder(const std::string& variable) {
    if (auto folder = absoluteEnvironmentPath(variable.c_str())) return folder;
    // Only HOME is used here, not the account entry homeFolder falls back to, both to find the
    // config file and to expand $HOME.
    const auto home = absoluteEnvironmentPath("HOME");
    fs::path file;
    if (auto config = absoluteEnvironmentPath("XDG_CONFIG_HOME"))
        file = *config / "user-dirs.dirs";
    else if (home)
        file = *home / ".config" / "user-dirs.dirs";
    else
        return std::nullopt;
    std::ifstream in(file);
    const std::string key = variable + "=\"";
    for (std::string line; std::getline(in, line);) {
        // The size check excludes a line that is just the key, whose last quote is the opening
        // one; XDG_MUSIC_DIR="$HOME/Music" yields $HOME/Music.
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME/")) {
            if (!home || value == "$HOME/") return std::nullopt;
            // substr(6) drops "$HOME/", so HOME=/home/u gives /home/u/Music.
            return *home / value.substr(6);
        }
        if (value.starts_with("/")) return fs::path(value);
        // The first matching line decides, so a relative value ends the search with none.
        return std::nullopt;
    }
    return std::nullopt;
}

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
