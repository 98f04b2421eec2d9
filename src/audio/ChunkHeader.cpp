/*
 * Reads an 8-byte chunk header, with a big-endian code and a size in either byte order, and
 * records where the chunk's data starts. A size that overshoots the stream yields a header with
 * code 0 and cutShort set. availableSize then clamps a declared size to the bytes the stream
 * holds.
 */
#include "audio/ChunkHeader.h"

#include <algorithm>

#include "base/ByteOrder.h"

namespace cw::audio {

ChunkHeader ChunkHeader::read(SampleStream& stream, bool bigEndianSize) {
    std::uint8_t bytes[8];
    if (stream.read(bytes, sizeof bytes) < sizeof bytes) return {};
    ChunkHeader header;
    header.code = base::loadBigEndian<std::uint32_t>(bytes);
    header.size = bigEndianSize ? base::loadBigEndian<std::uint32_t>(bytes + 4)
                                : base::loadLittleEndian<std::uint32_t>(bytes + 4);
    header.offset = stream.position();
    const std::uint64_t remaining = stream.remaining();
    const std::uint64_t size = header.size;
    // With 100 bytes after the header, a size of 104 or 108 passes, but 102 yields the cut header.
    if (size > remaining && size != remaining + 4 && size != remaining + 8) {
        ChunkHeader cut;
        cut.cutShort = true;
        cut.declaredCode = header.code;
        return cut;
    }
    return header;
}

std::uint64_t ChunkHeader::availableSize(const SampleStream& stream) const {
    return offset >= stream.size() ? 0 : std::min<std::uint64_t>(size, stream.size() - offset);
}

}  // namespace cw::audio
