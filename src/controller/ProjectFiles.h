#pragma once

#include <filesystem>

#include "model/CratewrightModel.h"

namespace cw::controller {

// Project and state files on disk: the JSON file level around ProjectTree.

// Reads a project file (or, with `stateMode`, the state file) into the model. A file that
// cannot be opened, or whose JSON object has no members, changes nothing and gives false.
// Throws the JSON parser's or the tree's error; the model keeps what was read before it.
bool readProjectFile(model::CratewrightModel& model, const std::filesystem::path& path,
                     bool stateMode);

// Writes the model to a project (or state) file, replacing it whole or, on failure, not at all.
void writeProjectFile(const model::CratewrightModel& model, const std::filesystem::path& path,
                      bool stateMode);

// ".cratewrightproject" in the program's folder when that folder is writable and the program is
// not installed (<prefix>/share/applications/cratewright.desktop beside its folder), else in the
// user's state folder ($XDG_STATE_HOME/Cratewright, default ~/.local/state/Cratewright).
std::filesystem::path stateFilePath(const std::filesystem::path& exeFolder);

}  // namespace cw::controller
