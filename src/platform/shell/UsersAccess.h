#pragma once

#include <filesystem>

namespace cw::platform {

// Gives the local group "users" full access to a file or folder the program shares with other
// accounts: a POSIX ACL entry with read, write and execute (for a folder also as the default
// entry, so new files inherit it), and owner write permission on a file. Every failure is
// logged with its reason; returns whether the access was granted.
bool grantUsersFullAccess(const std::filesystem::path& path);

}  // namespace cw::platform
