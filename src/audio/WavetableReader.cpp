/*
 * Reads a wavetable file in one pass: checks the VQWT header, skips the second header and scans
 * the chunks for the format and data chunks. It then checks the version and the exact data size
 * before reading 2048 floats into a new mono buffer in contents_.
 */
#include "audio/WavetableReader.h"

#include <string>

#include "audio/ChunkHeader.h"
#include "audio/FourCC.h"
#include "audio/SampleFormatError.h"

namespace cw::audio {

namespace {

constexpr std::uint32_t kDataSize = WavetableReader::kFrames * sizeof(float);
constexpr std::int32_t kVersion = 1;
constexpr std::size_t kSecondHeaderSize = 8;

[[noreturn]] void fail(const std::string& message) { throw SampleFormatError(message); }

}  // namespace

void WavetableReader::read() {
    stream_.seek(0);
    if (ChunkHeader::read(stream_, false).code != fourCC("VQWT")) {
        fail("File does not seem to be a valid Tessarine Wavetable file.");
    }
    stream_.skip(kSecondHeaderSize);

    ChunkHeader format;
    ChunkHeader data;
    // Chunks are not padded to even sizes here; the scan also stops once a header read ran past
    // the end.
    while (stream_.remaining() > 0 && !stream_.atEnd()) {
        const ChunkHeader chunk = ChunkHeader::read(stream_, false);
        if (chunk.code == 0) break;
        if (chunk.code == fourCC("fmt ")) format = chunk;
        if (chunk.code == fourCC("data")) data = chunk;
        stream_.seek(chunk.offset + chunk.size);
    }
    if (format.code == 0) fail("Could not find format chunk in Tessarine Wavetable file.");
    if (data.code == 0) fail("Could not find data chunk in Tessarine Wavetable file.");

    stream_.seek(format.offset);
    const auto version = std::int32_t(stream_.readUInt32LittleEndian());
    if (version != kVersion) {
        fail("Unsupported Tessarine Wavetable file version: " + std::to_string(version) + ".");
    }
    // The data must be exactly 2048 four-byte floats, 8192 bytes.
    if (data.size != kDataSize) {
        fail("Incorrect data size (" + std::to_string(data.size) +
             ") in Tessarine Wavetable file.");
    }

    // Left uninitialised since readSamples writes every sample, zeros past the end of the file.
    SampleBuffer buffer(1, kFrames, 44100.0f, SampleBuffer::ForOverwrite{});
    stream_.seek(data.offset);
    stream_.readSamples(buffer.samples(), SampleEncoding{4, false, SampleEncoding::Kind::Float});
    contents_.buffer = std::move(buffer);
}

}  // namespace cw::audio
