#pragma once

#include <filesystem>

namespace cw::base {

// The full path of the running executable; empty when the system cannot tell.
std::filesystem::path programFile();

}  // namespace cw::base
