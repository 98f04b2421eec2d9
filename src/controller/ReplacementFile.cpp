#include "controller/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace cw::controller {
namespace fs = std::filesystem;

namespace {

// A symbolic link is replaced where it points, so the link itself survives.
fs::path resolvedTarget(const fs::path& target) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) return target;
    fs::path resolved = fs::weakly_canonical(target, error);
    return error ? target : resolved;
}

// Creates a new empty file named like the target, with a random suffix; the process's umask
// applies as for any new file. Returns the open descriptor or -1.
int createSibling(const fs::path& target, fs::path& created) {
    static std::random_device seed;
    static std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(".");
        name.append(target.filename().string()).append(".tmp-").append(std::to_string(random()));
        const fs::path candidate = target.parent_path() / name;
        const int descriptor =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            created = candidate;
            return descriptor;
        }
        if (errno != EEXIST) break;
    }
    return -1;
}

}  // namespace

ReplacementFile::ReplacementFile(fs::path target) : target_(resolvedTarget(target)) {
    const int descriptor = createSibling(target_, temporary_);
    if (descriptor < 0) return;
    // A replaced file keeps its permissions.
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0) ::fchmod(descriptor, existing.st_mode & 07777);
    ::close(descriptor);
}

ReplacementFile::~ReplacementFile() {
    if (temporary_.empty()) return;
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

bool ReplacementFile::commit() {
    if (temporary_.empty()) return false;
    std::error_code error;
    fs::rename(temporary_, target_, error);
    if (error) return false;
    temporary_.clear();
    return true;
}

}  // namespace cw::controller
