#include "catalogue/KnownFolders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "base/ProgramFile.h"
#include "base/UserFolders.h"

namespace cw::catalogue {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

using base::absoluteEnvironmentPath;

fs::path makeDataFolder() {
    const fs::path userData = base::userDataFolder();
    if (userData.empty()) return {};
    fs::path folder = userData / "Tessarine";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

// The documents entry of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute
// path. "$HOME/" alone means the user turned the folder off.
std::optional<fs::path> documentsFromUserDirs() {
    auto home = environmentValue("HOME");
    fs::path file;
    if (auto config = absoluteEnvironmentPath("XDG_CONFIG_HOME"))
        file = *config / "user-dirs.dirs";
    else if (home)
        file = fs::path(*home) / ".config" / "user-dirs.dirs";
    else
        return std::nullopt;
    std::ifstream in(file);
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME/")) {
            if (!home || value == "$HOME/") return std::nullopt;
            return fs::path(*home) / value.substr(6);
        }
        if (value.starts_with("/")) return fs::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<fs::path> documentsFolder() {
    if (auto documents = absoluteEnvironmentPath("XDG_DOCUMENTS_DIR")) return documents;
    return documentsFromUserDirs();
}

bool isDirectory(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

fs::path makeUserPresetFolder(const fs::path& dataFolder) {
    if (auto documents = documentsFolder()) return *documents / "Tessarine" / "presets";
    if (auto home = environmentValue("HOME")) {
        for (const char* name : {"Documents", "My Documents"}) {
            fs::path documents = fs::path(*home) / name;
            if (isDirectory(documents)) return documents / "Tessarine" / "presets";
        }
    }
    return dataFolder / "presets" / "user";
}

}  // namespace

KnownFolders KnownFolders::fromEnvironment() {
    KnownFolders folders;
    folders.dataFolder = makeDataFolder();
    folders.userPresetFolder = makeUserPresetFolder(folders.dataFolder);
    folders.programFile = base::programFile();
    return folders;
}

const KnownFolders& knownFolders() {
    static const KnownFolders folders = KnownFolders::fromEnvironment();
    return folders;
}

}  // namespace cw::catalogue
