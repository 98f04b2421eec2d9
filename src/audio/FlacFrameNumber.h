#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace cw::audio {

// CRC-8 of a FLAC frame header (polynomial x^8 + x^2 + x + 1, initial value 0).
std::uint8_t flacCrc8(std::span<const std::uint8_t> bytes);
// CRC-16 of a FLAC frame (polynomial x^16 + x^15 + x^2 + 1, initial value 0).
std::uint16_t flacCrc16(std::span<const std::uint8_t> bytes);

// Appends to `out` a whole FLAC frame of a fixed-blocksize stream with its frame number
// replaced by `number`: the number's UTF-8-like coding may change length; the header's CRC-8
// is computed anew and the frame's CRC-16 patched from the old and new header alone. Throws
// std::invalid_argument for bytes that are not such a frame.
void appendRenumberedFrame(std::span<const std::uint8_t> frame, std::uint32_t number,
                           std::vector<std::uint8_t>& out);

}  // namespace cw::audio
