#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace cw::bank {

class MetaData;

// The largest metadata block a preset may carry.
inline constexpr uint32_t kMaxMetaDataLength = 1048576;
// Bytes in front of the metadata block of a preset file.
inline constexpr size_t kPresetHeaderSize = 12;

// Reads a 32-bit little-endian byte count and that many bytes of UTF-8 text. Throws
// "readDataFromStream: Data longer than maxLength" when maxLength is not 0 and the count is
// above it (nothing after the count has been read then), and "readDataFromStream: Unexpected
// end of data" when the stream ends early.
std::u16string readDataFromStream(std::istream& in, uint32_t maxLength);

// The text as UTF-8 behind its 32-bit little-endian byte count.
void writeDataToStream(std::ostream& out, std::u16string_view text);

// Writes a copy of the preset read from `in` whose metadata block is made from `metaData`;
// the header and the body after the block are copied unchanged. Throws "pokeMetaData: Old meta
// data looks strange." when the old block does not hold JSON. On any failure nothing has been
// written to `out`.
void pokeMetaData(std::ostream& out, std::istream& in, const MetaData& metaData);

}  // namespace cw::bank
