/*
 * Skips a preset file's header and reads the metadata block after it through MetaData's stream
 * constructor.
 */
#include "bank/PresetMetaData.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "base/ByteOrder.h"

namespace cw::bank {

namespace {

constexpr std::uint32_t kFirstVersion = 2;
constexpr std::uint32_t kLastVersion = 999;

std::uint32_t readUint32(std::istream& in) {
    std::array<std::uint8_t, 4> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    return base::loadLittleEndian<std::uint32_t>(bytes.data());
}

}  // namespace

MetaData readPresetMetaData(const std::filesystem::path& path) {
    std::ifstream in;
    // With failbit set, a missing file or a file too short for a header value throws instead of
    // yielding zeros.
    in.exceptions(std::ios::failbit | std::ios::badbit);
    in.open(path, std::ios::binary);
    const std::uint32_t first = readUint32(in);
    // This value is skipped; only the first one decides whether a third header value follows.
    readUint32(in);
    if (first >= kFirstVersion && first <= kLastVersion) readUint32(in);
    return MetaData(in);
}

}  // namespace cw::bank
