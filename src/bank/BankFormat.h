#pragma once

#include <array>
#include <cstdint>

#include "base/ByteOrder.h"

namespace cw::bank {

// Byte layout of a bank file (all integers unsigned 64-bit little-endian):
//   signature (8) | format tag "Bank0001" (8) | N (8) | N entry records (24 each) |
//   M (8) | names block (M: every name followed by a zero byte) | entry data
// An entry record holds the name's offset in the names block, the absolute offset of the
// entry's data and its size; an entry without data (a folder) has offset 0 and size 0.
namespace format {

inline constexpr std::array<std::uint8_t, 16> kHeader = {
    0x89, 'v', 'Q', 'x', 0x0D, 0x0A, 0x1A, 0x0A, 'B', 'a', 'n', 'k', '0', '0', '0', '1'};
inline constexpr std::uint64_t kSignatureSize = 8;
inline constexpr std::uint64_t kCountOffset = 16;
inline constexpr std::uint64_t kTableOffset = 24;
inline constexpr std::uint64_t kRecordSize = 24;

inline void storeUint64(std::uint8_t* out, std::uint64_t value) {
    base::storeLittleEndian(out, value);
}

inline std::uint64_t loadUint64(const std::uint8_t* in) {
    return base::loadLittleEndian<std::uint64_t>(in);
}

}  // namespace format
}  // namespace cw::bank
