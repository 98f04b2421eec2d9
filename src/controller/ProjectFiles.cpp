#include "controller/ProjectFiles.h"

#include <unistd.h>

#include <system_error>

#include "base/UserFolders.h"
#include "controller/JsonFile.h"
#include "controller/ProjectTree.h"

namespace cw::controller {
namespace fs = std::filesystem;

namespace {

constexpr const char* kStateFileName = ".cratewrightproject";

// An installed program has its desktop entry under <prefix>/share beside <prefix>/bin. Its folder
// belongs to the system even where it is writable (for root), so its state goes per user.
bool isInstalledProgramFolder(const fs::path& folder) {
    std::error_code ignored;
    return fs::exists(folder.parent_path() / "share" / "applications" / "cratewright.desktop",
                      ignored);
}

}  // namespace

bool readProjectFile(model::CratewrightModel& model, const fs::path& path, bool stateMode) {
    const auto tree = readJsonFile(path);
    if (!tree || tree->empty()) return false;
    ProjectTree::read(model, *tree, stateMode);
    return true;
}

void writeProjectFile(const model::CratewrightModel& model, const fs::path& path, bool stateMode) {
    writeJsonFile(path, ProjectTree::write(model, stateMode));
}

fs::path stateFilePath(const fs::path& exeFolder) {
    const fs::path own = exeFolder / kStateFileName;
    if (!isInstalledProgramFolder(exeFolder) && ::access(exeFolder.c_str(), W_OK) == 0) return own;
    const fs::path state = base::userStateFolder();
    return state.empty() ? own : state / "Cratewright" / kStateFileName;
}

}  // namespace cw::controller
