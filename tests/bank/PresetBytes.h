#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cw::bank::test {

// A metadata block: the byte count, little-endian, then the bytes.
inline std::string block(std::string_view text, uint32_t length) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(length >> shift);
    return bytes + std::string(text);
}
inline std::string block(std::string_view text) {
    return block(text, static_cast<uint32_t>(text.size()));
}

// Twelve header bytes that are not text.
inline const std::string kHeader("TQPR\x01\x00\x00\x00\xff\xfe\x00\x07", 12);
// A body with zero and high bytes.
inline const std::string kBody("\x00\x01\x02\xff\x80 body\x00\x00tail", 17);

inline std::string preset(std::string_view blockBytes) {
    return kHeader + std::string(blockBytes) + kBody;
}

}  // namespace cw::bank::test
