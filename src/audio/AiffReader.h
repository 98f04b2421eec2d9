#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "audio/SampleContents.h"
#include "audio/SampleConversion.h"
#include "audio/SampleStream.h"

namespace cw::audio {

// Reads an AIFF or AIFC file (uncompressed big-endian, "sowt" little-endian, 32- and 64-bit
// float, G.711 "ulaw" and "alaw") with its ID3 artist, its root key and loop (from "vQxS", or
// from "INST" and "MARK") and the chunks it does not interpret. A header-only read applies the
// same format checks as a full decode.
// Failures throw SampleFormatError with the message for the user.
class AiffReader {
public:
    AiffReader(SampleStream& stream, SampleContents& contents)
        : stream_(stream), contents_(contents) {}

    void read(bool infoOnly);

    // An 80-bit IEEE extended-precision number (big-endian), as AIFF stores its sample rate.
    static double extendedToDouble(const std::uint8_t bytes[10]);

private:
    struct Common {
        std::uint16_t channels = 0;
        std::uint32_t frames = 0;
        std::uint16_t bitsPerSample = 0;
        double sampleRate = 0.0;
        std::uint32_t compression = 0;
    };

    // True when the scan ended at a chunk that the file cuts short.
    bool scanChunks(bool compressed);
    void readCommon(std::uint32_t size, bool compressed);
    void readSoundData(std::uint32_t size);
    void locateSamples(const SampleEncoding& encoding);
    void decode();

    SampleStream& stream_;
    SampleContents& contents_;
    Common common_;
    std::uint64_t dataPosition_ = 0;
    std::int64_t dataSize_ = -1;
    std::optional<std::vector<std::uint8_t>> instrument_;  // "INST" data
    std::vector<std::uint8_t> markers_;                    // "MARK" data
};

}  // namespace cw::audio
