#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cw::base {

// The user's folders by the XDG base directory rules, read from the environment on each call.
// An XDG variable that is unset, empty or not absolute falls back to its default below HOME.

// HOME when it is absolute, else the home folder of the user's account.
std::optional<std::filesystem::path> homeFolder();
// $XDG_DATA_HOME, else ~/.local/share; empty without a home folder.
std::filesystem::path userDataFolder();
// $XDG_STATE_HOME, else ~/.local/state; empty without a home folder.
std::filesystem::path userStateFolder();
// $XDG_CACHE_HOME, else ~/.cache; empty without a home folder.
std::filesystem::path userCacheFolder();
// The value of an XDG variable (or HOME) when it holds an absolute path.
std::optional<std::filesystem::path> absoluteEnvironmentPath(const char* name);
// A folder of the user's desktop by its variable ("XDG_DOCUMENTS_DIR", "XDG_MUSIC_DIR",
// "XDG_PICTURES_DIR"): the variable when it holds an absolute path, else its entry in
// user-dirs.dirs of the config folder ("$HOME/Music" or an absolute path). None when neither
// names one or the entry is "$HOME/", which means the user turned the folder off.
std::optional<std::filesystem::path> xdgUserFolder(const std::string& variable);

}  // namespace cw::base
