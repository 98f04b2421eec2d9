/*
 * Holds written bytes in a vector until a write would pass the memory limit, then moves them once
 * into an unnamed temporary file in the folder of `besides` and carries on there. write picks the
 * storage and triggers spill; from then on write and forEachPiece use positioned I/O on the
 * descriptor, so the file offset never matters. position_ and size_ keep one meaning in both
 * modes, which lets seek and the accessors ignore where the data lives.
 */
#include "base/SpillBuffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/FileError.h"

namespace cw::base {

namespace {

constexpr std::size_t kCopyPiece = 256 * 1024;

// An unnamed file in `folder`: O_TMPFILE where the file system has it, else a named one that
// is removed at once. -1 with errno on failure.
int unnamedFile(const std::filesystem::path& folder) {
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string name = (folder / ".cratewright-spill-XXXXXX").string();
    // mkostemp fills in the six X characters in place, so `name` then holds the created file's
    // name for the unlink; the open descriptor keeps the file alive after its name is gone.
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

}  // namespace

SpillBuffer::SpillBuffer(std::filesystem::path besides, std::size_t memoryLimit)
    : besides_(std::move(besides)), memoryLimit_(memoryLimit) {}

SpillBuffer::~SpillBuffer() {
    if (fd_ >= 0) ::close(fd_);
}

SpillBuffer::SpillBuffer(SpillBuffer&& other) noexcept
    : besides_(std::move(other.besides_)),
      memoryLimit_(other.memoryLimit_),
      memory_(std::move(other.memory_)),
      fd_(std::exchange(other.fd_, -1)),
      position_(std::exchange(other.position_, 0)),
      size_(std::exchange(other.size_, 0)) {}

SpillBuffer& SpillBuffer::operator=(SpillBuffer&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        besides_ = std::move(other.besides_);
        memoryLimit_ = other.memoryLimit_;
        memory_ = std::move(other.memory_);
        fd_ = std::exchange(other.fd_, -1);
        position_ = std::exchange(other.position_, 0);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void SpillBuffer::write(const void* bytes, std::size_t count) {
    // Only the first write that would pass the limit spills: with a limit of 10, position 8 and 5
    // bytes, 13 > 10 moves everything to the file before these bytes go in. The test uses
    // position_, not size_, so rewriting earlier bytes within the limit never spills.
    if (fd_ < 0 && position_ + count > memoryLimit_) spill();
    if (fd_ < 0) {
        const auto* in = static_cast<const std::uint8_t*>(bytes);
        // After a seek back, the part inside the existing content is overwritten and only the rest
        // is appended: size 6, position 4 and 5 bytes give 2 copied and 3 appended.
        const std::size_t overlap = std::min<std::size_t>(count, memory_.size() - position_);
        if (overlap > 0) std::memcpy(memory_.data() + position_, in, overlap);
        memory_.insert(memory_.end(), in + overlap, in + count);
    } else {
        const auto* in = static_cast<const char*>(bytes);
        for (std::size_t done = 0; done < count;) {
            const ssize_t wrote = ::pwrite(fd_, in + done, count - done, off_t(position_ + done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) throwError();
            done += std::size_t(wrote);
        }
    }
    position_ += count;
    size_ = std::max(size_, position_);
}

void SpillBuffer::seek(std::uint64_t position) {
    if (position > size_) throw std::out_of_range("SpillBuffer: seek beyond the end");
    position_ = position;
}

// Called from write before the new bytes are stored; the inner write sees fd_ set and goes to the
// file, so it cannot spill again.
void SpillBuffer::spill() {
    const std::filesystem::path folder =
        besides_.has_parent_path() ? besides_.parent_path() : std::filesystem::path(".");
    fd_ = unnamedFile(folder);
    if (fd_ < 0) throwError();
    std::vector<std::uint8_t> held;
    held.swap(memory_);
    const std::uint64_t position = position_;
    // Zeroing position_ and size_ makes the copy land at offset 0 and rebuild size_; the caller's
    // position is then put back, which after a seek may lie before the end.
    position_ = 0;
    size_ = 0;
    write(held.data(), held.size());
    position_ = position;
}

void SpillBuffer::forEachPiece(
    const std::function<void(const std::uint8_t*, std::size_t)>& piece) const {
    if (fd_ < 0) {
        if (!memory_.empty()) piece(memory_.data(), memory_.size());
        return;
    }
    std::vector<std::uint8_t> buffer(std::size_t(std::min<std::uint64_t>(kCopyPiece, size_)));
    for (std::uint64_t done = 0; done < size_;) {
        const std::size_t wanted =
            std::size_t(std::min<std::uint64_t>(buffer.size(), size_ - done));
        const ssize_t got = ::pread(fd_, buffer.data(), wanted, off_t(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // A zero-byte read before size_ bytes would loop forever, so it is reported as an I/O
            // error.
            if (got == 0) errno = EIO;
            throw FileError::readError(besides_, std::strerror(errno));
        }
        piece(buffer.data(), std::size_t(got));
        done += std::uint64_t(got);
    }
}

std::vector<std::uint8_t> SpillBuffer::takeMemory() {
    std::vector<std::uint8_t> taken;
    // Only content still in memory is handed over; a spilled buffer gives an empty vector, and
    // both cases reset position and size.
    if (fd_ < 0) taken.swap(memory_);
    position_ = 0;
    size_ = 0;
    return taken;
}

void SpillBuffer::throwError() const {
    throw FileError::writeError(besides_, std::strerror(errno));
}

}  // namespace cw::base
