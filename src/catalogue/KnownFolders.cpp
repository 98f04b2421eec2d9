/*
 * Computes the program's data folder, user preset folder and executable path from the environment,
 * once per process through knownFolders. The preset fallback sits below the data folder, so
 * fromEnvironment fills dataFolder first.
 */
#include "catalogue/KnownFolders.h"

#include <cstdlib>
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
    // Unlike absoluteEnvironmentPath, this accepts a relative value.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

using base::absoluteEnvironmentPath;

fs::path makeDataFolder() {
    const fs::path userData = base::userDataFolder();
    if (userData.empty()) return {};
    fs::path folder = userData / "Tessarine";
    std::error_code ignored;
    // Creation errors are ignored; the path comes back whether or not the folder exists.
    fs::create_directories(folder, ignored);
    return folder;
}

bool isDirectory(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

fs::path makeUserPresetFolder(const fs::path& dataFolder) {
    if (auto documents = base::xdgUserFolder("XDG_DOCUMENTS_DIR"))
        return *documents / "Tessarine" / "presets";
    if (auto home = environmentValue("HOME")) {
        // Each candidate below HOME must already exist as a folder; the first that does is used.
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
    // A function-local static is built once, on the first call, so later changes to the
    // environment are not seen.
    static const KnownFolders folders = KnownFolders::fromEnvironment();
    return folders;
}

}  // namespace cw::catalogue
