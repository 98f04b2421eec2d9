#pragma once

#include <cstdint>

#include "audio/SampleStream.h"

namespace cw::audio {

// The 8-byte header of a chunk in a RIFF-style (little-endian size) or AIFF (big-endian size)
// file. A code of 0 marks the end of the chunk list: it is what a header reads as when the
// declared size does not fit the data after it, or when the header itself is cut short.
struct ChunkHeader {
    std::uint32_t code = 0;
    std::uint64_t offset = 0;  // first byte of the chunk's data
    std::uint32_t size = 0;
    // The header was there but declared more data than the file holds: the file was cut short
    // inside this chunk. `code` is then 0 and `declaredCode` holds the code that was read.
    bool cutShort = false;
    std::uint32_t declaredCode = 0;

    // Reads a header at the stream's position. A size is accepted when it is no larger than
    // the bytes after the header, or exactly 4 or 8 larger (writers that count the header).
    static ChunkHeader read(SampleStream& stream, bool bigEndianSize);

    // Bytes of the chunk's data that the stream really holds.
    std::uint64_t availableSize(const SampleStream& stream) const;
};

}  // namespace cw::audio
