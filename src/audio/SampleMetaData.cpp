#include "audio/SampleMetaData.h"

#include "audio/ByteOrder.h"

namespace cw::audio {

namespace {

constexpr double kTwoPow32 = 4294967296.0;

// Reads a value at `offset` when the data reaches that far.
template <typename T>
bool readAt(std::span<const std::uint8_t> data, std::size_t offset, T& out) {
    if (data.size() < offset + sizeof(T)) return false;
    out = loadLittleEndian<T>(data.data() + offset);
    return true;
}

}  // namespace

SampleMetaData SampleMetaData::fromSmpl(std::span<const std::uint8_t> data) {
    SampleMetaData meta;
    meta.source = kSourceSmpl;
    std::uint32_t unityNote = 0;
    std::uint32_t pitchFraction = 0;
    if (readAt(data, 12, unityNote)) {
        readAt(data, 16, pitchFraction);
        meta.rootKey = double(unityNote) + double(pitchFraction) / kTwoPow32;
    }
    std::uint32_t loopCount = 0;
    std::uint32_t loopType = 0;
    if (readAt(data, 28, loopCount) && loopCount != 0 && readAt(data, 40, loopType)) {
        meta.loopMode = std::int32_t(loopType);
        std::uint32_t start = 0;
        if (readAt(data, 44, start)) meta.loopStart = start;
        std::uint32_t end = 0;
        std::uint32_t endFraction = 0;
        if (readAt(data, 48, end)) {
            readAt(data, 52, endFraction);
            meta.loopEnd = double(end) + double(endFraction) / kTwoPow32;
        }
    }
    return meta;
}

SampleMetaData SampleMetaData::fromVqxs(std::span<const std::uint8_t> data) {
    SampleMetaData meta;
    meta.source = kSourceVqxs;
    readAt(data, 0, meta.rootKey);
    readAt(data, 8, meta.loopMode);
    readAt(data, 12, meta.loopStart);
    readAt(data, 20, meta.loopEnd);
    readAt(data, 28, meta.auxA);
    readAt(data, 36, meta.auxB);
    return meta;
}

std::array<std::uint8_t, SampleMetaData::kVqxsSize> SampleMetaData::toVqxs() const {
    std::array<std::uint8_t, kVqxsSize> bytes{};
    storeLittleEndian(bytes.data() + 0, rootKey);
    storeLittleEndian(bytes.data() + 8, loopMode);
    storeLittleEndian(bytes.data() + 12, loopStart);
    storeLittleEndian(bytes.data() + 20, loopEnd);
    storeLittleEndian(bytes.data() + 28, auxA);
    storeLittleEndian(bytes.data() + 36, auxB);
    return bytes;
}

}  // namespace cw::audio
