#pragma once

#include <filesystem>
#include <optional>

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

}  // namespace cw::base
