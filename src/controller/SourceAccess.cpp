/*
 * Opens the file read-only and non-blocking only to learn errno, closing it at once on success.
 */
#include "controller/SourceAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace cw::controller {

int openErrorOf(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

}  // namespace cw::controller
