#pragma once

#include <cstdint>
#include <vector>

namespace cw::audio {

// A chunk of a sample file that the reader does not interpret, kept to be carried along.
struct ChunkRecord {
    std::uint32_t code = 0;           // four-character code (see FourCC.h)
    std::vector<std::uint8_t> data;   // the chunk's bytes, pad byte excluded

    bool operator==(const ChunkRecord&) const = default;
};

}  // namespace cw::audio
