#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "audio/SampleConversion.h"

namespace cw::audio {

// Largest 24-bit sample: the full scale samples are normalised to.
inline constexpr double kFullScale24 = 8388607.0;

// Largest absolute value among the finite samples and `peak` (a finite value, not negative).
float peakMagnitude(std::span<const float> samples, float peak = 0.0f);

// One sample scaled by `gain` to 24-bit full scale and rounded half away from zero, as
// std::lround rounds. Infinities go to full scale and NaN to 0, so a damaged float source still
// encodes. Below 2^31 in magnitude the truncation and the fraction left over are exact, so
// rounding on the fraction gives lround's integer without its call: twice the fraction,
// truncated, is 1 from 0.5 up, -1 from -0.5 down and 0 between.
inline std::int32_t quantiseTo24Bits(float sample, double gain) {
    const double scaled =
        std::clamp(double(sample) * gain * kFullScale24, -kFullScale24, kFullScale24);
    const double safe = sample == sample ? scaled : 0.0;
    const auto whole = std::int32_t(safe);
    const double fraction = safe - double(whole);
    return whole + std::int32_t(fraction + fraction);
}

// The same for a block, sample by sample: `out` gets samples.size() values. `gain` is finite
// and above 0.
void quantiseTo24Bits(std::span<const float> samples, double gain, std::int32_t* out);

// The same as peakMagnitude and quantiseTo24Bits over the floats convertSamples makes of `count`
// stored samples, to the bit, without making them first. 16- and 24-bit little-endian integers
// (most WAV files) take a direct way, with AVX2 where the processor has it unless
// `widestVectors` is false; other encodings are converted a piece at a time.
float storedPeakMagnitude(const std::uint8_t* in, std::size_t count, const SampleEncoding& encoding,
                          float peak = 0.0f, bool widestVectors = true);
void quantiseStoredTo24Bits(const std::uint8_t* in, std::size_t count,
                            const SampleEncoding& encoding, double gain, std::int32_t* out,
                            bool widestVectors = true);

// Each sample's low three bytes, least significant first, as a FLAC stream's MD5 signature
// takes 24-bit samples: 3 x samples.size() bytes to `out`.
void packLow24Bits(std::span<const std::int32_t> samples, std::uint8_t* out);

}  // namespace cw::audio
