/*
 * Reads the /proc/self/exe link for the running executable's path; empty when reading fails.
 */
#include "base/ProgramFile.h"

#include <system_error>

namespace cw::base {

std::filesystem::path programFile() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
}

}  // namespace cw::base
