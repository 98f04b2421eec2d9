/*
 * Reads the length of a leading ID3v2 tag and the artist it holds, with the stream at the tag's
 * start for either call. readArtist sets version_, which readFrameSize uses to choose the size
 * coding of each frame. readArtist then walks the frames until the tag's declared size, padding or
 * the stream's end. It decodes the artist frame's text according to its leading encoding byte.
 */
#include "audio/Id3Reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/TextConversion.h"

namespace cw::audio {

namespace {

constexpr std::uint8_t kUnsynchronisationFlag = 0x80;
constexpr std::uint8_t kExtendedHeaderFlag = 0x40;

std::u16string latin1Text(const std::vector<std::uint8_t>& bytes) {
    std::u16string text;
    for (std::uint8_t b : bytes) {
        // Each byte maps to the same code point, up to the first NUL.
        if (b == 0) break;
        text.push_back(char16_t(b));
    }
    return text;
}

std::u16string utf16Text(const std::vector<std::uint8_t>& bytes, std::size_t start,
                         bool bigEndian) {
    std::u16string text;
    // A trailing odd byte is ignored, and text stops at a zero unit.
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        const auto unit = bigEndian ? char16_t(bytes[i] << 8 | bytes[i + 1])
                                    : char16_t(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::u16string utf8Text(const std::vector<std::uint8_t>& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
    return base::toUtf16(std::string(bytes.begin(), end));
}

}  // namespace

std::uint32_t Id3Reader::readSyncSafe() {
    std::uint8_t bytes[4];
    stream_.read(bytes, sizeof bytes);
    std::uint32_t value = 0;
    // Only the low 7 bits of each byte count: 00 00 02 01 gives 2 << 7 | 1 = 257.
    for (std::uint8_t b : bytes) value = value << 7 | (b & 0x7F);
    return value;
}

std::uint32_t Id3Reader::readFrameSize() {
    // Version 4 frame sizes are sync-safe, version 3 sizes are plain 32-bit, and version 2 sizes
    // are 24-bit big-endian.
    if (version_ == 4) return readSyncSafe();
    if (version_ == 3) return stream_.readUInt32BigEndian();
    std::uint8_t bytes[3];
    stream_.read(bytes, sizeof bytes);
    return std::uint32_t(bytes[0]) << 16 | std::uint32_t(bytes[1]) << 8 | bytes[2];
}

std::optional<std::uint64_t> Id3Reader::readTagLength() {
    constexpr std::uint8_t kFooterFlag = 0x10;
    constexpr std::uint64_t kHeaderSize = 10;
    std::uint8_t header[6];
    // Bytes 0 to 5 hold "ID3", the version, the revision and the flags. The sync-safe size follows
    // them.
    if (stream_.read(header, sizeof header) != sizeof header) return std::nullopt;
    if (std::memcmp(header, "ID3", 3) != 0) return std::nullopt;
    const std::uint64_t body = readSyncSafe();
    const bool footer = (header[5] & kFooterFlag) != 0;
    // The size excludes the 10-byte header and any footer: a 1024-byte body with a footer gives
    // 1044.
    return kHeaderSize + body + (footer ? kHeaderSize : 0);
}

std::optional<std::u16string> Id3Reader::readArtist() {
    std::uint8_t header[6];
    if (stream_.read(header, sizeof header) < sizeof header) return std::nullopt;
    version_ = header[3];
    const std::uint8_t flags = header[5];
    if (std::memcmp(header, "ID3", 3) != 0 || version_ < 2 || version_ > 4 ||
        (flags & kUnsynchronisationFlag) != 0) {
        return std::nullopt;
    }
    const std::uint64_t tagSize = readSyncSafe();
    const std::uint64_t tagStart = stream_.position();
    if ((flags & kExtendedHeaderFlag) != 0 && version_ >= 3) {
        // Version 4 counts the size field in the extended header's size, version 3 does not.
        const std::uint32_t extendedSize =
            version_ == 4 ? readSyncSafe() : stream_.readUInt32BigEndian();
        // A declared version 4 size below 4 skips nothing, instead of wrapping around.
        stream_.skip(version_ == 4 ? std::max<std::uint32_t>(extendedSize, 4) - 4 : extendedSize);
    }

    // Version 2 frames have 3-character ids, 3-byte sizes and no flags.
    const std::size_t idLength = version_ == 2 ? 3 : 4;
    const char* const artistFrame = version_ == 2 ? "TP1" : "TPE1";
    std::optional<std::u16string> artist;
    while (stream_.position() - tagStart < tagSize && stream_.remaining() > 0) {
        char id[4] = {};
        stream_.read(id, idLength);
        // A zero id marks padding, after which no frames follow.
        if (std::all_of(id, id + idLength, [](char c) { return c == 0; })) break;
        const std::uint64_t frameSize = readFrameSize();
        if (version_ >= 3) stream_.skip(2);  // frame flags
        const std::uint64_t frameStart = stream_.position();
        // A later artist frame replaces an earlier one.
        if (std::memcmp(id, artistFrame, idLength) == 0) artist = readText(frameSize);
        // Seeking to the frame's end skips it whole, whatever readText consumed.
        stream_.seek(frameStart + frameSize);
    }
    return artist;
}

std::u16string Id3Reader::readText(std::uint64_t frameSize) {
    // A frame of size 0 has no encoding byte to read.
    if (frameSize == 0) return {};
    std::uint8_t encoding = 0;
    stream_.read(&encoding, 1);
    const std::vector<std::uint8_t> bytes = stream_.readBytes(frameSize - 1);
    switch (encoding) {
        case 0: return latin1Text(bytes);
        case 1: {
            // A byte-order mark picks the order. Without one, big-endian is used.
            const bool hasMark = bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) ||
                                                       (bytes[0] == 0xFE && bytes[1] == 0xFF));
            const bool littleEndian = hasMark && bytes[0] == 0xFF;
            return utf16Text(bytes, hasMark ? 2 : 0, !littleEndian);
        }
        case 2: return utf16Text(bytes, 0, true);
        case 3: return utf8Text(bytes);
        // An unknown encoding gives an empty artist rather than failing.
        default: return {};
    }
}

}  // namespace cw::audio
