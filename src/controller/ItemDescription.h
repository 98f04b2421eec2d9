#pragma once

#include <cstdint>
#include <string>

#include "audio/SampleInfo.h"

namespace cw::controller {

// The description of an audio item, from what its file declares.

// Duration, sample rate, depth and channels: "1.50 s, 44.1 kHz, 24-bit, Stereo" (with a narrow
// no-break space before each unit).
std::u16string sampleDescription(const audio::SampleInfo& info);

// Wavetable frames and depth: "256 frames, 32-bit".
std::u16string wavetableDescription(const audio::SampleInfo& info, std::int32_t frameSize);

}  // namespace cw::controller
