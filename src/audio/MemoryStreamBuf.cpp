/*
 * Gives std::streambuf a get area spanning the borrowed bytes and lets it seek within them.
 * seekpos goes through seekoff from the beginning, and every seek moves only the get pointer while
 * keeping both ends of the area.
 */
#include "audio/MemoryStreamBuf.h"

namespace cw::audio {

MemoryStreamBuf::MemoryStreamBuf(std::span<const std::uint8_t> bytes) {
    // The get area is never written through; std::streambuf just has no const variant.
    auto* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
}

MemoryStreamBuf::pos_type MemoryStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                   std::ios_base::openmode which) {
    // Only the input position exists, so a request that does not include the input side fails with
    // -1, the way a streambuf reports a failed seek.
    if ((which & std::ios_base::in) == 0) return pos_type(off_type(-1));
    off_type base = 0;
    if (direction == std::ios_base::cur) base = gptr() - eback();
    if (direction == std::ios_base::end) base = egptr() - eback();
    const off_type target = base + offset;
    // The target may equal the size (the end of the data) but not exceed it: with 10 bytes, a
    // position of 4 and an offset of 7, the target is 11, so the seek fails and the position stays
    // where it was.
    if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

MemoryStreamBuf::pos_type MemoryStreamBuf::seekpos(pos_type position,
                                                   std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace cw::audio
