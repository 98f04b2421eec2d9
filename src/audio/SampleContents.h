#pragma once

#include <string>
#include <vector>

#include "audio/ChunkRecord.h"
#include "audio/SampleBuffer.h"
#include "audio/SampleConversion.h"
#include "audio/SampleInfo.h"
#include "audio/SampleMetaData.h"

namespace cw::audio {

class SampleStream;

// Where a reader of uncompressed samples found them: `frames` whole frames of `channels`
// samples from byte `offset` on, stored as `encoding`. Reading them there gives exactly the
// samples a full decode puts in the buffer.
struct StoredSamples {
    bool present = false;
    std::uint64_t offset = 0;
    std::uint64_t frames = 0;
    std::int32_t channels = 0;
    float sampleRate = 0.0f;
    SampleEncoding encoding;
};

// Reads the stored samples from the stream into a new buffer (the whole-file decode of the WAV
// and AIFF readers).
SampleBuffer decodeStoredSamples(SampleStream& stream, const StoredSamples& stored);

// Everything the format readers fill in while reading one sample file.
struct SampleContents {
    SampleInfo information;
    SampleBuffer buffer;
    SampleMetaData metaData;
    std::u16string artist;
    std::vector<ChunkRecord> chunks;  // unrecognised chunks in file order
    StoredSamples stored;             // filled by the WAV and AIFF readers
};

}  // namespace cw::audio
