/*
 * Parses a RIFF/WAVE file in a fixed order of steps. read checks the RIFF and WAVE codes,
 * scanChunks records the format chunk, the data chunk and every other chunk's header, and
 * readOtherChunk stores metadata and unknown chunks into contents_. The format chunk is then
 * decoded, described, checked and turned into a stored-sample description, and only the last step,
 * decode, reads the samples. All steps share stream_, each seeking to the chunk it needs, and
 * contents_, which they fill in.
 */
#include "audio/WavReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "base/ByteOrder.h"
#include "audio/FourCC.h"
#include "audio/Id3Reader.h"
#include "audio/SampleConversion.h"
#include "audio/SampleFormatError.h"

namespace cw::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatALaw = 6;
constexpr std::uint16_t kFormatMuLaw = 7;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kBasicFormatSize = 18;
constexpr std::size_t kExtensionSize = 22;

// The sub-format GUIDs of WAVE_FORMAT_EXTENSIBLE as stored: the format tag in the first two
// bytes, then the fixed tail 0000-0010-8000-00AA00389B71.
constexpr std::array<std::uint8_t, 16> subFormatGuid(std::uint8_t tag) {
    return {tag, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}

[[noreturn]] void fail(const std::string& message) { throw SampleFormatError(message); }

}  // namespace

void WavReader::read(bool infoOnly) {
    stream_.seek(0);
    const ChunkHeader riff = ChunkHeader::read(stream_, false);
    if (riff.code != fourCC("RIFF") && riff.declaredCode != fourCC("RIFF"))
        fail("File does not seem to be a valid WAV file.");
    if (stream_.readCode() != fourCC("WAVE")) fail("WAV file is not in a supported format.");
    // Nothing after the WAVE code means no chunk at all, so the format chunk is the first one
    // reported missing.
    if (stream_.atEnd() || stream_.remaining() == 0) {
        fail("Could not find format chunk in WAV file.");
    }

    ChunkHeader format;
    ChunkHeader data;
    std::vector<ChunkHeader> others;
    const bool cutShort = scanChunks(format, data, others);
    // A file cut off inside a chunk gets the truncation message rather than a missing-chunk
    // message, but only when a needed chunk was not found before the cut.
    if ((format.code == 0 || data.code == 0) && cutShort) fail(kEndsBeforeAudioData);
    if (format.code == 0) fail("Could not find format chunk in WAV file.");
    if (data.code == 0) fail("Could not find data chunk in WAV file.");

    for (const ChunkHeader& chunk : others) readOtherChunk(chunk);

    const Format fmt = readFormat(format);
    fillInformation(fmt, data);
    // A header-only read gives the same verdict as a full decode, so a file that is accepted
    // when added can also be decoded later.
    checkDecodable(fmt);
    locateSamples(fmt, data);
    if (infoOnly) return;
    decode();
}

bool WavReader::scanChunks(ChunkHeader& format, ChunkHeader& data,
                           std::vector<ChunkHeader>& others) {
    while (stream_.remaining() >= 8) {
        const ChunkHeader chunk = ChunkHeader::read(stream_, false);
        if (chunk.cutShort) return true;
        if (chunk.code == 0) break;
        // A repeated fmt or data chunk replaces the earlier one, so the last of each wins.
        if (chunk.code == fourCC("fmt ")) {
            format = chunk;
        } else if (chunk.code == fourCC("data")) {
            data = chunk;
        } else {
            others.push_back(chunk);
        }
        // Chunks are padded to even sizes: a 5-byte chunk at offset 20 puts the next header at 26.
        stream_.seek(chunk.offset + chunk.size + (chunk.size & 1));
    }
    return false;
}

void WavReader::readOtherChunk(const ChunkHeader& chunk) {
    stream_.seek(chunk.offset);
    if (chunk.code == fourCC("ID3 ")) {
        if (auto artist = Id3Reader(stream_).readArtist()) contents_.artist = std::move(*artist);
    } else if (chunk.code == fourCC("smpl")) {
        // vQxS always replaces the metadata while smpl fills it only when no source is set yet, so
        // vQxS wins whichever comes first.
        if (contents_.metaData.source == SampleMetaData::kSourceNone) {
            contents_.metaData = SampleMetaData::fromSmpl(stream_.readBytes(chunk.size));
        }
    } else if (chunk.code == fourCC("vQxS")) {
        contents_.metaData = SampleMetaData::fromVqxs(stream_.readBytes(chunk.size));
    } else {
        // Any other chunk is kept whole with its code, capped by readBytes at what the file still
        // holds.
        contents_.chunks.push_back({chunk.code, stream_.readBytes(chunk.size)});
    }
}

WavReader::Format WavReader::readFormat(const ChunkHeader& chunk) {
    stream_.seek(chunk.offset);
    // Zeroed so a short format chunk leaves the missing fields 0: a 16-byte PCM chunk reads an
    // extension size of 0.
    std::uint8_t bytes[kBasicFormatSize] = {};
    stream_.read(bytes, std::min<std::size_t>(chunk.size, kBasicFormatSize));
    Format format;
    format.tag = base::loadLittleEndian<std::uint16_t>(bytes);
    format.channels = base::loadLittleEndian<std::uint16_t>(bytes + 2);
    format.sampleRate = base::loadLittleEndian<std::uint32_t>(bytes + 4);
    format.bitsPerSample = base::loadLittleEndian<std::uint16_t>(bytes + 14);
    const auto extensionSize = base::loadLittleEndian<std::uint16_t>(bytes + 16);

    if (format.tag == kFormatExtensible && extensionSize >= kExtensionSize) {
        std::uint8_t extension[kExtensionSize] = {};
        // Read straight after the 18 basic bytes: valid bits (2) and channel mask (4) come before
        // the sub-format GUID at offset 6.
        stream_.read(extension, sizeof extension);
        const std::uint8_t* guid = extension + 6;
        // A matching GUID replaces the extensible tag with the plain one; an unknown GUID leaves
        // 0xFFFE, which checkDecodable rejects.
        for (const std::uint16_t known : {kFormatPcm, kFormatFloat, kFormatALaw, kFormatMuLaw}) {
            if (std::memcmp(guid, subFormatGuid(std::uint8_t(known)).data(), 16) == 0) {
                format.tag = known;
            }
        }
    }
    return format;
}

void WavReader::fillInformation(const Format& format, const ChunkHeader& data) {
    SampleInfo& info = contents_.information;
    info.kind = SampleInfo::kWav;
    const std::uint64_t frameBytes = std::uint64_t(format.bitsPerSample / 8) * format.channels;
    // Frames come from the declared data size: 24-bit stereo has 6 bytes a frame, so 600 bytes
    // give 100 frames. A zero frame size gives 0 frames instead of a division by zero.
    info.frames = frameBytes == 0 ? 0 : std::int64_t(data.size / frameBytes);
    info.channels = format.channels;
    info.bitsPerSample = format.bitsPerSample;
    info.sampleRate = float(format.sampleRate);
}

void WavReader::checkDecodable(const Format& format) {
    const int bits = format.bitsPerSample;
    if (format.tag == kFormatPcm) {
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 64) {
            fail("Unsupported WAV bit depth '" + std::to_string(bits) + "'.");
        }
    } else if (format.tag == kFormatFloat) {
        if (bits != 32 && bits != 64) {
            fail("Unsupported WAV float bit depth '" + std::to_string(bits) + "'.");
        }
    } else if (format.tag == kFormatALaw || format.tag == kFormatMuLaw) {
        if (bits != 8) fail("Unsupported WAV bit depth '" + std::to_string(bits) + "'.");
    } else {
        fail("Unsupported WAV data format '" + std::to_string(format.tag) + "'.");
    }
    // Passing here needs at least 8 bits and one channel, so locateSamples can divide by the frame
    // size.
    if (format.channels == 0) fail("Invalid WAV data format (zero channels).");
}

void WavReader::locateSamples(const Format& format, const ChunkHeader& data) {
    const int bytesPerSample = format.bitsPerSample / 8;
    const std::uint64_t frameBytes = std::uint64_t(bytesPerSample) * format.channels;
    // A data chunk that claims more than the file holds decodes what is there.
    const std::uint64_t frames = data.availableSize(stream_) / frameBytes;
    SampleEncoding encoding;
    encoding.bytes = bytesPerSample;
    // A-law and mu-law are 1 byte too, so they are tested before the 1-byte case, which otherwise
    // means unsigned PCM.
    encoding.kind = format.tag == kFormatFloat   ? SampleEncoding::Kind::Float
                    : format.tag == kFormatALaw  ? SampleEncoding::Kind::ALaw
                    : format.tag == kFormatMuLaw ? SampleEncoding::Kind::MuLaw
                    : bytesPerSample == 1        ? SampleEncoding::Kind::UnsignedInteger
                                                 : SampleEncoding::Kind::SignedInteger;
    contents_.stored = {true, data.offset, std::min<std::uint64_t>(frames, INT32_MAX),
                        format.channels, float(format.sampleRate), encoding};
}

void WavReader::decode() {
    contents_.buffer = decodeStoredSamples(stream_, contents_.stored);
}

}  // namespace cw::audio
