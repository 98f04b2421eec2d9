#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <streambuf>

namespace cw::audio {

// A read-only, seekable stream buffer over bytes that it does not own.
class MemoryStreamBuf : public std::streambuf {
public:
    explicit MemoryStreamBuf(std::span<const std::uint8_t> bytes);

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};

// An input stream over bytes that it does not own.
class MemoryIstream : public std::istream {
public:
    explicit MemoryIstream(std::span<const std::uint8_t> bytes)
        : std::istream(nullptr), buf_(bytes) {
        rdbuf(&buf_);
    }

private:
    MemoryStreamBuf buf_;
};

}  // namespace cw::audio
