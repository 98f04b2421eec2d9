#pragma once

#include "audio/ChunkHeader.h"
#include "audio/SampleContents.h"
#include "audio/SampleStream.h"

namespace cw::audio {

// Reads a RIFF/WAVE file (PCM, IEEE float, G.711 mu-law and A-law, WAVE_FORMAT_EXTENSIBLE) with its ID3 artist, its
// "smpl" and "vQxS" metadata and the chunks it does not interpret. Failures throw
// SampleFormatError with the message for the user; a header-only read
// applies the same format checks as a full decode.
class WavReader {
public:
    WavReader(SampleStream& stream, SampleContents& contents)
        : stream_(stream), contents_(contents) {}

    void read(bool infoOnly);

private:
    struct Format {
        std::uint16_t tag = 0;
        std::uint16_t channels = 0;
        std::uint32_t sampleRate = 0;
        std::uint16_t bitsPerSample = 0;
    };

    // True when the scan ended at a chunk that the file cuts short.
    bool scanChunks(ChunkHeader& format, ChunkHeader& data, std::vector<ChunkHeader>& others);
    void readOtherChunk(const ChunkHeader& chunk);
    Format readFormat(const ChunkHeader& chunk);
    void fillInformation(const Format& format, const ChunkHeader& data);
    void checkDecodable(const Format& format);
    void locateSamples(const Format& format, const ChunkHeader& data);
    void decode();

    SampleStream& stream_;
    SampleContents& contents_;
};

}  // namespace cw::audio
