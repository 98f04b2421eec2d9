/*
 * Finds how many frames the first wavetable cycle has, from what the reader holds.
 */
#include "playback/WavetableCycle.h"

#include "audio/SampleBlockReader.h"

namespace cw::playback {

std::int64_t firstWavetableCycleFrames(const audio::SampleBlockReader& reader) {
    const audio::SampleContents& contents = reader.contents();
    // Without stored samples and not FLAC, the whole buffer is the single cycle.
    if (!contents.stored.present && contents.information.kind != audio::SampleInfo::kFlac)
        return contents.buffer.frames();
    return reader.wavetableFrameSize();
}

}  // namespace cw::playback
