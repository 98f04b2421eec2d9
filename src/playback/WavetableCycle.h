#pragma once

#include <cstdint>

namespace cw::audio {
class SampleBlockReader;
}

namespace cw::playback {

// Frames of the first wavetable cycle of what the reader reads; 0 when it is no wavetable.
// A wavetable file is one cycle (the reader holds only those whole: neither stored samples
// nor FLAC); a sample declaring wavetable frames starts with its first.
std::int64_t firstWavetableCycleFrames(const audio::SampleBlockReader& reader);

}  // namespace cw::playback
