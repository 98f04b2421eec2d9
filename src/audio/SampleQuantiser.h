#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace cw::audio {

// Largest 24-bit sample: the full scale samples are normalised to.
inline constexpr double kFullScale24 = 8388607.0;

// Largest absolute value among the finite samples and `peak`. The running maximum is kept in
// independent lanes, so no step waits for the one before; the maximum is the same whatever
// the order it is taken in.
inline float peakMagnitude(std::span<const float> samples, float peak = 0.0f) {
    constexpr std::size_t kLanes = 8;
    float lanes[kLanes];
    std::fill_n(lanes, kLanes, peak);
    const auto keep = [](float lane, float sample) {
        const float magnitude = sample < 0.0f ? -sample : sample;
        // False for NaN and the infinities.
        const bool finite = magnitude <= std::numeric_limits<float>::max();
        return finite && magnitude > lane ? magnitude : lane;
    };
    std::size_t i = 0;
    for (; i + kLanes <= samples.size(); i += kLanes) {
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            lanes[lane] = keep(lanes[lane], samples[i + lane]);
    }
    for (; i < samples.size(); ++i) lanes[0] = keep(lanes[0], samples[i]);
    return *std::max_element(lanes, lanes + kLanes);
}

// One sample scaled by `gain` to 24-bit full scale and rounded half away from zero, as
// std::lround rounds. Infinities go to full scale and NaN to 0, so a damaged float source still
// encodes. Below 2^31 in magnitude the truncation and the fraction left over are exact, so
// rounding on the fraction gives lround's integer without its call.
inline std::int32_t quantiseTo24Bits(float sample, double gain) {
    const double scaled =
        std::clamp(double(sample) * gain * kFullScale24, -kFullScale24, kFullScale24);
    const double safe = sample == sample ? scaled : 0.0;
    const auto whole = std::int32_t(safe);
    const double fraction = safe - double(whole);
    return whole + std::int32_t(fraction >= 0.5) - std::int32_t(fraction <= -0.5);
}

inline void quantiseTo24Bits(std::span<const float> samples, double gain, std::int32_t* out) {
    for (std::size_t i = 0; i < samples.size(); ++i) out[i] = quantiseTo24Bits(samples[i], gain);
}

}  // namespace cw::audio
