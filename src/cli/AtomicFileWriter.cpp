/*
 * Replaces a file by writing a temporary sibling and renaming it over the target; since both sit
 * in one folder, the rename swaps them in one step.
 */
#include "cli/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace cw::cli {

namespace {

bool writeAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) return false;
        bytes = bytes.subspan(std::size_t(written));
    }
    return true;
}

// The mode a newly created file gets: read and write for all, less the umask.
mode_t newFileMode() {
    // The umask can only be read by setting it, so it is put back straight away.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void AtomicFileWriter::write(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    const auto fail = [&] { throw std::runtime_error("Error writing file: " + path.string()); };
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail();
    // mkstemp creates the file with mode 0600, so fchmod gives it the mode a plain new file would
    // get; fsync puts the bytes on disk before the rename makes them visible.
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, newFileMode()) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        fail();
    }
}

}  // namespace cw::cli
