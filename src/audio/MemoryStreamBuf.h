#pragma once

#include <cstdint>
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

}  // namespace cw::audio
