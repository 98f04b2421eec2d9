/*
 * Builds RIFF- or FORM-style byte images for tests. ChunkWriter appends code/size/data records to
 * one body ByteWriter, and container() then prefixes the outer code and a size computed from the
 * form type plus that body, with an optional error added. The byte order chosen at construction
 * sets both the integer layout and the outer code: big-endian gives FORM, little-endian gives
 * RIFF. The free functions build chunk bodies (WAV fmt, AIFF COMM and SSND, smpl, ID3 tags), and
 * wavetableFile wraps a writer's body in its own header.
 */
#include "audio/support/ChunkWriter.h"

#include <cmath>

namespace cw::audio::testing {

// The size field counts only the data and never the pad byte: a 3-byte body writes a size of 3 but
// takes 4 + 4 + 3 + 1 = 12 bytes. pad=false leaves odd chunks unpadded.
ChunkWriter& ChunkWriter::chunk(std::string_view code, const Bytes& data, bool pad) {
    body_.text(code).u32(std::uint32_t(data.size())).bytes(data);
    if (pad && data.size() % 2 == 1) body_.u8(0);
    return *this;
}

ChunkWriter& ChunkWriter::chunkWithSize(std::string_view code, std::uint32_t declaredSize,
                                        const Bytes& data) {
    body_.text(code).u32(declaredSize).bytes(data);
    return *this;
}

// Appends bytes with no chunk header, and they still count in the container size.
ChunkWriter& ChunkWriter::raw(const Bytes& data) {
    body_.bytes(data);
    return *this;
}

Bytes ChunkWriter::container(std::string_view formType, std::int64_t sizeAdjustment) const {
    return container(bigEndian_ ? "FORM" : "RIFF", formType, sizeAdjustment);
}

Bytes ChunkWriter::container(std::string_view outerCode, std::string_view formType,
                             std::int64_t sizeAdjustment) const {
    // For the WAV tests, "WAVE" plus a 42-byte body gives 46. A total below zero wraps modulo 2^32
    // when it is cast for u32.
    const auto size = std::int64_t(formType.size() + body().size()) + sizeAdjustment;
    return ByteWriter(bigEndian_)
        .text(outerCode)
        .u32(std::uint32_t(size))
        .text(formType)
        .bytes(body())
        .result();
}

Bytes wavFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    // Integer division rounds the bytes per sample down: 12 bits count as 1 byte and 4 bits as 0.
    // The trailing u16(0) is an extension size of zero, so the fmt body is 18 bytes.
    const std::uint16_t align = std::uint16_t(channels * (bits / 8));
    return ByteWriter()
        .u16(tag)
        .u16(channels)
        .u32(rate)
        .u32(rate * align)
        .u16(align)
        .u16(bits)
        .u16(0)
        .result();
}

Bytes wavExtensibleFormat(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits) {
    // Offset 16 is the extension size field, set to 22 for the 2 + 4 + 2 + 14 bytes appended
    // below: valid bits, a zero channel mask, the 2-byte sub-format code and 14 fixed bytes that
    // complete the 16-byte sub-format.
    Bytes format = wavFormat(0xFFFE, channels, rate, bits);
    format[16] = 22;
    return ByteWriter()
        .bytes(format)
        .u16(bits)
        .u32(0)
        .u16(subFormat)
        .bytes({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        .result();
}

Bytes wavFile(const Bytes& format, const Bytes& data) {
    return ChunkWriter().chunk("fmt ", format).chunk("data", data).container("WAVE");
}

namespace {

// The 80-bit extended form of a positive rate.
Bytes extended(double rate) {
    // frexp gives a mantissa in [0.5, 1), so ldexp by 64 puts its leading 1 in bit 63. For 44100
    // the exponent is 16, since 2^15 ≤ 44100 < 2^16, and the stored exponent is 16382 + 16 =
    // 16398.
    int exponent = 0;
    const double mantissa = std::frexp(rate, &exponent);  // rate = mantissa * 2^exponent
    const auto bits = std::uint64_t(std::ldexp(mantissa, 64));
    return ByteWriter(true).u16(std::uint16_t(16382 + exponent)).u64(bits).result();
}

}  // namespace

Bytes aiffCommon(std::uint16_t channels, std::uint32_t frames, std::uint16_t bits, double rate,
                 std::string_view compression) {
    ByteWriter writer(true);
    // Without a compression type this is the 18-byte plain COMM body (2 + 4 + 2 + 10). With one,
    // the 4-character code is followed by a zero length byte and a pad byte.
    writer.u16(channels).u32(frames).u16(bits).bytes(extended(rate));
    if (!compression.empty()) writer.text(compression).u8(0).u8(0);  // empty name, padded
    return writer.result();
}

Bytes aiffSoundData(const Bytes& samples) {
    // Both the offset and the block size are written as 0, so the samples start right after these
    // 8 bytes.
    return ByteWriter(true).u32(0).u32(0).bytes(samples).result();
}

Bytes smplData(std::uint32_t unityNote, std::uint32_t pitchFraction, int loopType,
               std::uint32_t loopStart, std::uint32_t loopEnd) {
    ByteWriter writer;
    // Nine little-endian header words, with the unity note and pitch fraction 4th and 5th. The
    // loop count is 1 when loopType ≥ 0 and 0 otherwise, and a single six-word loop record holding
    // the type, start and end is written only in the first case.
    writer.u32(0).u32(0).u32(22675).u32(unityNote).u32(pitchFraction).u32(0).u32(0);
    writer.u32(loopType >= 0 ? 1 : 0).u32(0);
    if (loopType >= 0) {
        writer.u32(0).u32(std::uint32_t(loopType)).u32(loopStart).u32(loopEnd).u32(0).u32(0);
    }
    return writer.result();
}

namespace {

Bytes syncSafe(std::uint32_t v) {
    // Keeps 7 bits per byte with the top bit clear: 200 becomes 0, 0, 1, 0x48. Values of 2^28 or
    // more lose their high bits.
    return {std::uint8_t(v >> 21 & 0x7F), std::uint8_t(v >> 14 & 0x7F), std::uint8_t(v >> 7 & 0x7F),
            std::uint8_t(v & 0x7F)};
}

}  // namespace

Bytes id3Tag(int version, std::uint8_t encoding, const Bytes& text, std::uint8_t flags) {
    // Counts the encoding byte in the artist frame's size: two text bytes give 3.
    const auto frameSize = std::uint32_t(text.size() + 1);
    ByteWriter frames(true);
    if ((flags & 0x40) != 0) {
        // An extended header: version 4 counts its own size field, version 3 does not.
        if (version == 4) frames.bytes(syncSafe(6)).u8(1).u8(0);
        else frames.u32(6).u16(0).u32(0);
    }
    // A frame before the artist, to show frames are walked.
    const Bytes title = {0, 'T', 'i', 't', 'l', 'e'};
    // Version 2 frames have a 3-character ID and a 24-bit size and no flags field, which is why
    // only the other branch writes u16(0) after each size.
    if (version == 2) {
        frames.text("TT2").u24(std::uint32_t(title.size())).bytes(title);
        frames.text("TP1").u24(frameSize);
    } else {
        frames.text("TIT2");
        if (version == 4) frames.bytes(syncSafe(std::uint32_t(title.size())));
        else frames.u32(std::uint32_t(title.size()));
        frames.u16(0).bytes(title);
        frames.text("TPE1");
        if (version == 4) frames.bytes(syncSafe(frameSize));
        else frames.u32(frameSize);
        frames.u16(0);
    }
    frames.u8(encoding).bytes(text).zeros(4);  // padding ends the frame list
    // The tag's size field covers only the frame area, not its own 10-byte header, and is written
    // as a sync-safe value.
    return ByteWriter(true)
        .text("ID3")
        .u8(std::uint8_t(version))
        .u8(0)
        .u8(flags)
        .bytes(syncSafe(std::uint32_t(frames.result().size())))
        .bytes(frames.result())
        .result();
}

// Only chunks.body() is used, not a container, so no RIFF or FORM header goes in. The chunk sizes
// follow the writer's byte order, while this header is always little-endian. For one fmt chunk and
// one full data chunk the size is 8 + 16 + 8200 = 8224.
Bytes wavetableFile(const ChunkWriter& chunks) {
    // The size covers the second header and the chunks.
    return ByteWriter()
        .text("VQWT")
        .u32(std::uint32_t(8 + chunks.body().size()))
        .u32(1)
        .u32(0)
        .bytes(chunks.body())
        .result();
}

}  // namespace cw::audio::testing
