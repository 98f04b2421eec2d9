/*
 * Decodes stored samples whole. It seeks to the stored offset and lets readSamples fill a buffer
 * made for overwrite, so only the padding after the samples is zeroed.
 */
#include "audio/SampleContents.h"

#include "audio/SampleStream.h"

namespace cw::audio {

SampleBuffer decodeStoredSamples(SampleStream& stream, const StoredSamples& stored) {
    SampleBuffer buffer(stored.channels, std::int32_t(stored.frames), stored.sampleRate,
                        SampleBuffer::ForOverwrite{});
    stream.seek(stored.offset);
    stream.readSamples(buffer.samples(), stored.encoding);
    return buffer;
}

}  // namespace cw::audio
