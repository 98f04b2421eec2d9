/*
 * Parses an AIFF or AIFC file in one pass over its chunks, then checks the format and records
 * where the samples lie. read() sets the order. scanChunks fills common_, dataPosition_, dataSize_
 * and the loop chunks. The INST loop applies only when no vQxS chunk set the metadata.
 * locateSamples then fixes the stored frame count, and decode() converts the samples only on a
 * full read.
 */
#include "audio/AiffReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "base/ByteOrder.h"
#include "audio/ChunkHeader.h"
#include "audio/FourCC.h"
#include "audio/Id3Reader.h"
#include "audio/SampleConversion.h"
#include "audio/SampleFormatError.h"

namespace cw::audio {

namespace {

constexpr std::uint32_t kMinimumCommonSize = 18;
constexpr std::uint32_t kCompressedCommonSize = 23;

[[noreturn]] void failUnsupported() {
    throw SampleFormatError("AIFF file is not in a supported format.");
}
[[noreturn]] void failUnexpected() {
    throw SampleFormatError("Unexpected error when loading AIFF file.");
}

// How the samples of a compression type are stored, or nothing for types not read here.
std::optional<SampleEncoding> encodingFor(std::uint32_t compression, int bitsPerSample) {
    // Bytes per sample round the declared bits up: 12 bits take 2 bytes, 24 take 3.
    const int bytes = (bitsPerSample + 7) / 8;
    SampleEncoding encoding;
    encoding.bytes = bytes;
    if (compression == fourCC("FL32") || compression == fourCC("fl32")) {
        if (bitsPerSample != 32) return std::nullopt;
        encoding.bigEndian = true;
        encoding.kind = SampleEncoding::Kind::Float;
    } else if (compression == fourCC("FL64") || compression == fourCC("fl64")) {
        if (bitsPerSample != 64) return std::nullopt;
        encoding.bigEndian = true;
        encoding.kind = SampleEncoding::Kind::Float;
    } else if (compression == fourCC("ulaw") || compression == fourCC("ULAW")) {
        // One byte per sample whatever the declared (expanded) size says.
        encoding.bytes = 1;
        encoding.kind = SampleEncoding::Kind::MuLaw;
    } else if (compression == fourCC("alaw") || compression == fourCC("ALAW")) {
        encoding.bytes = 1;
        encoding.kind = SampleEncoding::Kind::ALaw;
    } else if (compression == fourCC("NONE") || compression == fourCC("sowt")) {
        // A declared size of 0 bits gives 0 bytes and is refused here, as is anything above 64
        // bits.
        if (bytes < 1 || bytes > 8) return std::nullopt;
        encoding.bigEndian = compression == fourCC("NONE");
        encoding.kind = SampleEncoding::Kind::SignedInteger;
    } else {
        return std::nullopt;
    }
    return encoding;
}

}  // namespace

double AiffReader::extendedToDouble(const std::uint8_t bytes[10]) {
    // The 15-bit exponent is biased by 16383, and the 64-bit mantissa keeps its integer bit. So hi
    // counts in units of 2^(exponent-16383-31) and lo in units of 2^(exponent-16383-63). For 44100
    // Hz the exponent is 16398 and hi is 0xAC440000, which gives 0xAC440000 x 2^-16 = 44100.
    const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
    const auto hi = base::loadBigEndian<std::uint32_t>(bytes + 2);
    const auto lo = base::loadBigEndian<std::uint32_t>(bytes + 6);
    double value;
    if (exponent == 0 && hi == 0 && lo == 0) {
        value = 0.0;
    } else if (exponent == 0x7FFF) {
        value = std::numeric_limits<double>::infinity();
    } else {
        value = std::ldexp(double(hi), exponent - 16414) + std::ldexp(double(lo), exponent - 16446);
    }
    return (bytes[0] & 0x80) != 0 ? -value : value;
}

void AiffReader::read(bool infoOnly) {
    stream_.seek(0);
    const ChunkHeader form = ChunkHeader::read(stream_, true);
    if (form.code != fourCC("FORM") && form.declaredCode != fourCC("FORM")) {
        throw SampleFormatError("File does not seem to be a valid AIFF file.");
    }
    const std::uint32_t formType = stream_.readCode();
    if (formType != fourCC("AIFF") && formType != fourCC("AIFC")) failUnsupported();

    // Plain AIFF has no compression field, and an AIFC COMM too short for one keeps this default,
    // so both read as big-endian integers.
    common_.compression = fourCC("NONE");
    const bool cutShort = scanChunks(formType == fourCC("AIFC"));
    // No SSND chunk was found. A file cut short gets the message about ending before the audio;
    // any other file gets the unsupported-format one.
    if (dataSize_ < 0 && cutShort) throw SampleFormatError(kEndsBeforeAudioData);
    if (dataSize_ < 0) failUnsupported();
    // A "vQxS" chunk wins over the instrument's loop, wherever it stands.
    if (instrument_ && contents_.metaData.source == SampleMetaData::kSourceNone) {
        contents_.metaData = SampleMetaData::fromAiffInstrument(*instrument_, markers_);
    }

    SampleInfo& info = contents_.information;
    info.kind = SampleInfo::kAiff;
    info.frames = common_.frames;
    info.channels = common_.channels;
    info.bitsPerSample = common_.bitsPerSample;
    info.sampleRate = float(common_.sampleRate);
    // A header-only read gives the same verdict as a full decode.
    const auto encoding = encodingFor(common_.compression, common_.bitsPerSample);
    if (!encoding || common_.channels == 0) failUnsupported();
    locateSamples(*encoding);
    if (infoOnly) return;
    decode();
}

bool AiffReader::scanChunks(bool compressed) {
    // Fewer than 8 bytes left cannot hold a chunk header, so trailing bytes are ignored.
    while (stream_.remaining() >= 8) {
        const ChunkHeader chunk = ChunkHeader::read(stream_, true);
        if (chunk.cutShort) return true;
        // A zero chunk code ends the scan as if the file ended there.
        if (chunk.code == 0) break;
        if (chunk.code == fourCC("COMM")) {
            readCommon(chunk.size, compressed);
        } else if (chunk.code == fourCC("ID3 ")) {
            if (auto artist = Id3Reader(stream_).readArtist()) contents_.artist = std::move(*artist);
        } else if (chunk.code == fourCC("SSND")) {
            readSoundData(chunk.size);
        } else if (chunk.code == fourCC("vQxS")) {
            if (chunk.size >= SampleMetaData::kVqxsSize) {
                contents_.metaData = SampleMetaData::fromVqxs(stream_.readBytes(SampleMetaData::kVqxsSize));
            }
        } else if (chunk.code == fourCC("INST")) {
            instrument_ = stream_.readBytes(chunk.size);
        } else if (chunk.code == fourCC("MARK")) {
            markers_ = stream_.readBytes(chunk.size);
        } else {
            contents_.chunks.push_back({chunk.code, stream_.readBytes(chunk.size)});
        }
        // A chunk whose contents were cut short leaves the file unreadable.
        if (stream_.atEnd()) failUnexpected();
        // Chunks take an even number of bytes, so after a 17-byte chunk one pad byte is skipped.
        stream_.seek(chunk.offset + chunk.size + (chunk.size & 1));
    }
    return false;
}

void AiffReader::readCommon(std::uint32_t size, bool compressed) {
    // COMM needs at least its 18 standard bytes: channels (2), frames (4), bits (2) and the
    // 10-byte rate.
    if (size < kMinimumCommonSize) failUnsupported();
    common_.channels = stream_.readUInt16BigEndian();
    common_.frames = stream_.readUInt32BigEndian();
    common_.bitsPerSample = stream_.readUInt16BigEndian();
    std::uint8_t rate[10];
    stream_.read(rate, sizeof rate);
    common_.sampleRate = extendedToDouble(rate);
    if (compressed && size >= kCompressedCommonSize) common_.compression = stream_.readCode();
}

void AiffReader::readSoundData(std::uint32_t size) {
    const std::uint32_t offset = stream_.readUInt32BigEndian();
    const std::uint32_t blockSize = stream_.readUInt32BigEndian();
    // Only sound data that starts right after these fields and has no block alignment is read.
    if (offset != 0 || blockSize != 0) failUnsupported();
    dataPosition_ = stream_.position();
    // The two 4-byte fields count in the chunk's size. An SSND chunk smaller than 8 bytes makes
    // this negative, which read() treats as no sound data.
    dataSize_ = std::int64_t(size) - 8;
}

void AiffReader::locateSamples(const SampleEncoding& encoding) {
    // Never zero: read() has refused a channel count of 0, and encodingFor gives at least one byte
    // per sample.
    const std::uint64_t frameBytes = std::uint64_t(encoding.bytes) * common_.channels;
    const std::uint64_t present =
        dataPosition_ >= stream_.size() ? 0 : stream_.size() - dataPosition_;
    // Never more frames than COMM declares, nor than the sound data really holds.
    const std::uint64_t frames = std::min<std::uint64_t>(
        {common_.frames, std::uint64_t(dataSize_) / frameBytes, present / frameBytes});
    contents_.stored = {true, dataPosition_, std::min<std::uint64_t>(frames, INT32_MAX),
                        common_.channels, float(common_.sampleRate), encoding};
}

void AiffReader::decode() {
    contents_.buffer = decodeStoredSamples(stream_, contents_.stored);
}

}  // namespace cw::audio
