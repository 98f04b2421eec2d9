#include "controller/ProjectFiles.h"

#include <unistd.h>

#include "base/UserFolders.h"
#include "controller/JsonFile.h"
#include "controller/ProjectTree.h"

namespace cw::controller {
namespace fs = std::filesystem;

namespace {

constexpr const char* kStateFileName = ".cratewrightproject";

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
    if (::access(exeFolder.c_str(), W_OK) == 0) return own;
    const fs::path state = base::userStateFolder();
    return state.empty() ? own : state / "Cratewright" / kStateFileName;
}

}  // namespace cw::controller
