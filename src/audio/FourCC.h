#pragma once

#include <cstdint>
#include <string>

namespace cw::audio {

// A four-character code held as a 32-bit value whose most significant byte is the first
// character: "RIFF" is 0x52494646.
constexpr std::uint32_t fourCC(const char (&code)[5]) {
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

// The four characters of a code in file order ("RIFF" for 0x52494646).
inline std::string fourCCToString(std::uint32_t code) {
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

// The code with its bytes reversed: how FLAC application ids hold a code ("smpl" as "lpms").
constexpr std::uint32_t swappedFourCC(std::uint32_t code) {
    return (code >> 24) | (code >> 8 & 0xFF00u) | (code << 8 & 0xFF0000u) | (code << 24);
}

}  // namespace cw::audio
