#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace cw::playback {

// Converts a stream of interleaved stereo frames from one rate to another by linear
// interpolation, a block at a time: the last input frame of a block is kept so the next block
// continues without a seam. Good enough for hearing a sample, cheap enough for any rate.
class StereoResampler {
public:
    StereoResampler(double inputRate, double outputRate);

    // Appends to `out` the output frames that `in` (whole stereo frames) completes.
    void process(std::span<const float> in, std::vector<float>& out);

private:
    double step_;          // input frames per output frame
    double position_ = 0;  // of the next output frame, in input frames after previous_
    float previous_[2] = {0.0f, 0.0f};
    bool started_ = false;
};

}  // namespace cw::playback
