#include "base/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/FileDescriptor.h"

namespace cw::base {

std::optional<std::vector<std::uint8_t>> smallFileBytes(const std::filesystem::path& path,
                                                       std::uintmax_t limit) {
    // Without waiting: a named pipe would otherwise hold the open until a writer came. Reads of
    // a regular file are the same either way.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        std::uintmax_t(status.st_size) > limit) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(std::size_t(status.st_size));
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        done += std::size_t(got);
    }
    return bytes;
}

}  // namespace cw::base
