#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cw::controller {

// True for a name that starts with "." (a hidden entry).
bool isHiddenName(const std::filesystem::path& name);

// The files below `folder`, relative to it, depth first in the order the file system lists
// them, the files of a folder's subfolders in place of the subfolder. Hidden entries are
// skipped (and a hidden `folder` gives nothing), and so is anything that is neither a regular
// file nor a folder. Symbolic links count as what they point to, so a linked folder is walked;
// a folder already walked (by device and inode) is not entered again, which stops link loops,
// and a broken link is skipped, each with a warning in the log, as is a subfolder that cannot
// be listed. Those last two are also listed in `unusable`, when given, with their reason in
// plain words.
struct UnusableEntry {
    std::filesystem::path path;
    std::string reason;
};
std::vector<std::filesystem::path> walkFolder(const std::filesystem::path& folder,
                                              std::vector<UnusableEntry>* unusable = nullptr);

}  // namespace cw::controller
