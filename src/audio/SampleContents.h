#pragma once

#include <string>
#include <vector>

#include "audio/ChunkRecord.h"
#include "audio/SampleBuffer.h"
#include "audio/SampleInfo.h"
#include "audio/SampleMetaData.h"

namespace cw::audio {

// Everything the format readers fill in while reading one sample file.
struct SampleContents {
    SampleInfo information;
    SampleBuffer buffer;
    SampleMetaData metaData;
    std::u16string artist;
    std::vector<ChunkRecord> chunks;  // unrecognised chunks in file order
};

}  // namespace cw::audio
