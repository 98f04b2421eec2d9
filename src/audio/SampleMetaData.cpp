/*
 * Converts the root key and loop kept in a RIFF "smpl" chunk, an AIFF "INST" chunk with its "MARK"
 * markers, or a 44-byte "vQxS" chunk into one SampleMetaData record, and writes a record back in
 * the "vQxS" layout. The parsers check the length before each read, so short data leaves fields at
 * their defaults instead of failing.
 */
#include "audio/SampleMetaData.h"

#include "base/ByteOrder.h"

namespace cw::audio {

namespace {

// Divisor for the 32-bit fixed-point fractions in "smpl": a fraction of 0x80000000 adds 0.5.
constexpr double kTwoPow32 = 4294967296.0;

// Reads a value at `offset` when the data reaches that far.
template <typename T>
bool readAt(std::span<const std::uint8_t> data, std::size_t offset, T& out) {
    if (data.size() < offset + sizeof(T)) return false;
    out = base::loadLittleEndian<T>(data.data() + offset);
    return true;
}

constexpr std::size_t kInstrumentSize = 20;
constexpr std::size_t kSustainLoopOffset = 8;

// The position of the marker with `id` in "MARK" data: a count, then per marker an id, a
// position and a name as a Pascal string padded to an even length.
std::optional<std::uint32_t> markerPosition(std::span<const std::uint8_t> markers,
                                            std::int16_t id) {
    if (markers.size() < 2) return std::nullopt;
    const auto count = base::loadBigEndian<std::uint16_t>(markers.data());
    std::size_t offset = 2;
    for (std::uint16_t i = 0; i < count; ++i) {
        // Seven bytes are needed: a two-byte id, a four-byte position and the name's length byte;
        // with duplicate ids the first marker wins.
        if (markers.size() < offset + 7) return std::nullopt;
        const auto markerId = base::loadBigEndian<std::int16_t>(markers.data() + offset);
        const auto position = base::loadBigEndian<std::uint32_t>(markers.data() + offset + 2);
        if (markerId == id) return position;
        const std::size_t nameLength = markers[offset + 6];
        // The name takes its length byte plus its text, rounded up to even: a 3-letter name takes
        // 4 bytes and a 4-letter one 6, so the next marker starts 10 or 12 bytes on.
        offset += 6 + ((1 + nameLength + 1) & ~std::size_t(1));
    }
    return std::nullopt;
}

}  // namespace

SampleMetaData SampleMetaData::fromAiffInstrument(std::span<const std::uint8_t> instrument,
                                                  std::span<const std::uint8_t> markers) {
    SampleMetaData meta;
    // An INST chunk this short leaves the whole record at its defaults, source included.
    if (instrument.size() < kInstrumentSize) return meta;
    meta.source = kSourceSmpl;
    const auto baseNote = std::uint8_t(instrument[0]);
    const auto detuneCents = std::int8_t(instrument[1]);
    // For example base note 60 with a detune of -50 gives a root key of 59.5.
    meta.rootKey = double(baseNote) + double(detuneCents) / 100.0;

    const std::uint8_t* loop = instrument.data() + kSustainLoopOffset;
    const auto playMode = base::loadBigEndian<std::int16_t>(loop);
    if (playMode != 1 && playMode != 2) return meta;
    const auto begin = markerPosition(markers, base::loadBigEndian<std::int16_t>(loop + 2));
    const auto end = markerPosition(markers, base::loadBigEndian<std::int16_t>(loop + 4));
    if (!begin || !end || *end <= *begin) return meta;
    meta.loopMode = playMode == 1 ? 0 : 1;
    meta.loopStart = *begin;
    // For example markers at 100 and 200 give loop start 100 and loop end 199.
    meta.loopEnd = double(*end) - 1.0;
    return meta;
}

SampleMetaData SampleMetaData::fromSmpl(std::span<const std::uint8_t> data) {
    SampleMetaData meta;
    meta.source = kSourceSmpl;
    std::uint32_t unityNote = 0;
    std::uint32_t pitchFraction = 0;
    // The fraction is read only when the unity note is present; a missing fraction counts as 0.
    if (readAt(data, 12, unityNote)) {
        readAt(data, 16, pitchFraction);
        meta.rootKey = double(unityNote) + double(pitchFraction) / kTwoPow32;
    }
    std::uint32_t loopCount = 0;
    std::uint32_t loopType = 0;
    // The loop count sits at 28; the first loop's type is at 40, its start at 44 and its end at
    // 48, with the end's fraction at 52.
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
    // The six stores cover all 44 bytes; source is not stored, so reading these bytes back with
    // fromVqxs always gives source 2.
    std::array<std::uint8_t, kVqxsSize> bytes{};
    base::storeLittleEndian(bytes.data() + 0, rootKey);
    base::storeLittleEndian(bytes.data() + 8, loopMode);
    base::storeLittleEndian(bytes.data() + 12, loopStart);
    base::storeLittleEndian(bytes.data() + 20, loopEnd);
    base::storeLittleEndian(bytes.data() + 28, auxA);
    base::storeLittleEndian(bytes.data() + 36, auxB);
    return bytes;
}

}  // namespace cw::audio
