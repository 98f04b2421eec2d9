#pragma once

#include <filesystem>

namespace cw::catalogue {

// Places shared with the maker's other software, computed once per process.
struct KnownFolders {
    // $XDG_DATA_HOME/Tessarine, else ~/.local/share/Tessarine; created when missing. Empty when
    // there is no home folder to put it in. Holds the plug-in catalogue, the installer, the log
    // files and the colour scheme.
    std::filesystem::path dataFolder;
    // Tessarine/presets below the documents folder, else dataFolder/presets/user. Not created.
    std::filesystem::path userPresetFolder;
    // The running executable.
    std::filesystem::path programFile;

    // Computes the folders from the current environment.
    static KnownFolders fromEnvironment();
};

// The process-wide folders, built by the first caller (thread-safe).
const KnownFolders& knownFolders();

}  // namespace cw::catalogue
