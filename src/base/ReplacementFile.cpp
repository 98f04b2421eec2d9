/*
 * Writes a file beside its target under a unique hidden name and renames it over the target on
 * commit. create opens the temporary file exclusively, retrying on name clashes, and copies an
 * existing regular target's permission bits. write and commit record errno through fail. Clearing
 * temporary_ tells the destructor not to unlink it.
 */
#include "base/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace cw::base {
namespace fs = std::filesystem;

namespace {

fs::path resolvedTarget(const fs::path& target) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) return target;
    fs::path resolved = fs::weakly_canonical(target, error);
    return error ? target : resolved;
}

// A hidden name after the target's, unique within this process and, through the process id,
// among processes; the target's name is shortened so that the result stays a valid name.
fs::path temporarySibling(const fs::path& target) {
    // Shared by every ReplacementFile in the process, so two writers of one target get different
    // names.
    static std::atomic<unsigned long> counter = 0;
    constexpr std::size_t kLongestStem = 200;
    std::string name(".");
    name.append(target.filename().string().substr(0, kLongestStem))
        .append(".tmp-")
        .append(std::to_string(::getpid()))
        .append("-")
        .append(std::to_string(++counter));
    return target.parent_path() / name;
}

}  // namespace

ReplacementFile::ReplacementFile(const fs::path& target)
    : folder_(AT_FDCWD), target_(resolvedTarget(target)) {
    create();
}

ReplacementFile::ReplacementFile(int folder, const std::string& leaf)
    : folder_(folder), target_(leaf) {
    create();
}

void ReplacementFile::create() {
    // Only a name clash (EEXIST) earns another try, with the next counter value; any other error
    // ends the loop.
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        temporary_ = temporarySibling(target_);
        // O_EXCL and O_NOFOLLOW keep this call from opening any file or link that already exists
        // under that name.
        descriptor_ = ::openat(folder_, temporary_.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        fail();
        temporary_.clear();
        return;
    }
    created_ = true;
    struct stat existing {};
    // Reads the target itself, not a link's destination; only a regular file passes its mode on.
    if (::fstatat(folder_, target_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(existing.st_mode)) {
        ::fchmod(descriptor_, existing.st_mode & 07777);
    }
}

ReplacementFile::~ReplacementFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
}

bool ReplacementFile::fail() {
    error_ = std::error_code(errno, std::generic_category());
    return false;
}

bool ReplacementFile::write(std::span<const std::byte> bytes) {
    if (descriptor_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return fail();
        bytes = bytes.subspan(std::size_t(written));
    }
    return true;
}

bool ReplacementFile::commit(Sync sync) {
    if (descriptor_ < 0) return false;
    // Short-circuit: fsync runs only with Sync::Yes, and fail() returns false, so a failed step
    // leaves synced false.
    const bool synced = sync == Sync::No || ::fsync(descriptor_) == 0 || fail();
    const bool closed = ::close(descriptor_) == 0 || fail();
    // Cleared even when close failed, so the destructor never closes the descriptor twice.
    descriptor_ = -1;
    if (!synced || !closed) return false;
    if (::renameat(folder_, temporary_.c_str(), folder_, target_.c_str()) != 0) return fail();
    temporary_.clear();
    return true;
}

}  // namespace cw::base
