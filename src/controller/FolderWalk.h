#pragma once

#include <filesystem>
#include <vector>

namespace cw::controller {

// True for a name that starts with "." (a hidden entry).
bool isHiddenName(const std::filesystem::path& name);

// The files below `folder`, relative to it, depth first in the order the file system lists
// them, the files of a folder's subfolders in place of the subfolder. Hidden entries are
// skipped (and a hidden `folder` gives nothing), and so is anything that is neither a regular
// file nor a folder. Symbolic links to files are taken; links to folders are not followed. A
// subfolder that cannot be listed is skipped with a warning in the log.
std::vector<std::filesystem::path> walkFolder(const std::filesystem::path& folder);

}  // namespace cw::controller
