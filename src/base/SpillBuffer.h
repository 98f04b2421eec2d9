#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace cw::base {

// A growing byte array that may be written anywhere up to its end: it stays in memory up to
// `memoryLimit` bytes and moves to an unnamed temporary file beside `besides` beyond that, so
// a large output costs a fixed amount of memory. The file has no name from the start (or loses
// it at once), so nothing is left behind however the program ends.
class SpillBuffer {
public:
    // Failures of the temporary file throw FileError::writeError(besides, cause).
    SpillBuffer(std::filesystem::path besides, std::size_t memoryLimit);
    ~SpillBuffer();
    SpillBuffer(SpillBuffer&& other) noexcept;
    SpillBuffer& operator=(SpillBuffer&& other) noexcept;
    SpillBuffer(const SpillBuffer&) = delete;
    SpillBuffer& operator=(const SpillBuffer&) = delete;

    // Writes at the position and moves it past the bytes.
    void write(const void* bytes, std::size_t count);
    // Throws std::out_of_range beyond the end.
    void seek(std::uint64_t position);
    std::uint64_t position() const { return position_; }
    std::uint64_t size() const { return size_; }
    bool spilled() const { return fd_ >= 0; }

    // Calls `piece` with the whole content in consecutive pieces, in order.
    void forEachPiece(const std::function<void(const std::uint8_t*, std::size_t)>& piece) const;
    // The content when it is still in memory (empty after a spill), leaving the buffer empty.
    std::vector<std::uint8_t> takeMemory();

private:
    void spill();
    [[noreturn]] void throwError() const;

    std::filesystem::path besides_;
    std::size_t memoryLimit_;
    std::vector<std::uint8_t> memory_;
    int fd_ = -1;
    std::uint64_t position_ = 0;
    std::uint64_t size_ = 0;
};

}  // namespace cw::base
