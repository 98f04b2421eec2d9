#include "playback/StereoResampler.h"

namespace cw::playback {

StereoResampler::StereoResampler(double inputRate, double outputRate)
    : step_(inputRate / outputRate) {}

void StereoResampler::process(std::span<const float> in, std::vector<float>& out) {
    const std::size_t frames = in.size() / 2;
    if (frames == 0) return;
    std::size_t first = 0;
    if (!started_) {
        // The first input frame is the interpolation's starting point.
        previous_[0] = in[0];
        previous_[1] = in[1];
        started_ = true;
        first = 1;
    }
    // Input frame k of this block (k >= first) sits at distance k - first + 1 from previous_.
    const double available = double(frames - first);
    while (position_ < available) {
        const auto whole = std::size_t(position_);
        const auto fraction = float(position_ - double(whole));
        const float* left = whole == 0 ? previous_ : &in[2 * (first + whole - 1)];
        const float* right = &in[2 * (first + whole)];
        out.push_back(left[0] + (right[0] - left[0]) * fraction);
        out.push_back(left[1] + (right[1] - left[1]) * fraction);
        position_ += step_;
    }
    position_ -= available;
    if (frames > first) {
        previous_[0] = in[2 * (frames - 1)];
        previous_[1] = in[2 * (frames - 1) + 1];
    }
}

}  // namespace cw::playback
