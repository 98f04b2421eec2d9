#include "audio/SampleQuantiser.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cw::audio {

namespace {

constexpr std::uint32_t kMagnitudeBits = 0x7fffffffu;
constexpr std::uint32_t kInfinityBits = 0x7f800000u;

// The sample's magnitude when it is finite, else 0. The magnitude of a float is its bits without
// the sign, and finite magnitudes order as their bits do.
float finiteMagnitude(float sample) {
    const std::uint32_t magnitude = std::bit_cast<std::uint32_t>(sample) & kMagnitudeBits;
    return magnitude < kInfinityBits ? std::bit_cast<float>(magnitude) : 0.0f;
}

#if defined(__SSE2__)
// x86-64 always has SSE2. GCC does not vectorise these loops itself: the peak's selection and
// the quantiser's rounding keep branches. Each lane does the scalar code's operations in the
// same order, so the results are the same to the bit.

float peakOfWholeVectors(const float* samples, std::size_t vectors, float peak) {
    const __m128i magnitudeBits = _mm_set1_epi32(std::int32_t(kMagnitudeBits));
    const __m128i infinityBits = _mm_set1_epi32(std::int32_t(kInfinityBits));
    __m128 top = _mm_set1_ps(peak);
    for (std::size_t v = 0; v < vectors; ++v) {
        const __m128i bits = _mm_castps_si128(_mm_loadu_ps(samples + 4 * v));
        const __m128i magnitude = _mm_and_si128(bits, magnitudeBits);
        // A signed compare is right: magnitudes have no sign bit.
        const __m128i finite = _mm_cmplt_epi32(magnitude, infinityBits);
        top = _mm_max_ps(top, _mm_castsi128_ps(_mm_and_si128(magnitude, finite)));
    }
    top = _mm_max_ps(top, _mm_movehl_ps(top, top));
    top = _mm_max_ss(top, _mm_shuffle_ps(top, top, 1));
    return _mm_cvtss_f32(top);
}

// Two samples, widened to doubles, quantised; the two values are in the low lanes.
__m128i quantisePair(__m128d sample, __m128d gain) {
    const __m128d full = _mm_set1_pd(kFullScale24);
    const __m128d scaled = _mm_min_pd(
        _mm_max_pd(_mm_mul_pd(_mm_mul_pd(sample, gain), full), _mm_set1_pd(-kFullScale24)), full);
    const __m128d safe = _mm_and_pd(scaled, _mm_cmpord_pd(sample, sample));
    const __m128i whole = _mm_cvttpd_epi32(safe);
    const __m128d fraction = _mm_sub_pd(safe, _mm_cvtepi32_pd(whole));
    return _mm_add_epi32(whole, _mm_cvttpd_epi32(_mm_add_pd(fraction, fraction)));
}

void quantiseWholeVectors(const float* samples, std::size_t vectors, double gain,
                          std::int32_t* out) {
    const __m128d gains = _mm_set1_pd(gain);
    for (std::size_t v = 0; v < vectors; ++v) {
        const __m128 four = _mm_loadu_ps(samples + 4 * v);
        const __m128i low = quantisePair(_mm_cvtps_pd(four), gains);
        const __m128i high = quantisePair(_mm_cvtps_pd(_mm_movehl_ps(four, four)), gains);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * v), _mm_unpacklo_epi64(low, high));
    }
}
#endif

}  // namespace

float peakMagnitude(std::span<const float> samples, float peak) {
    std::size_t done = 0;
#if defined(__SSE2__)
    done = samples.size() / 4 * 4;
    peak = peakOfWholeVectors(samples.data(), done / 4, peak);
#endif
    for (std::size_t i = done; i < samples.size(); ++i)
        peak = std::max(peak, finiteMagnitude(samples[i]));
    return peak;
}

void quantiseTo24Bits(std::span<const float> samples, double gain, std::int32_t* out) {
    std::size_t done = 0;
#if defined(__SSE2__)
    done = samples.size() / 4 * 4;
    quantiseWholeVectors(samples.data(), done / 4, gain, out);
#endif
    for (std::size_t i = done; i < samples.size(); ++i) out[i] = quantiseTo24Bits(samples[i], gain);
}

void packLow24Bits(std::span<const std::int32_t> samples, std::uint8_t* out) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four samples make twelve bytes: one eight-byte and one four-byte store instead of
        // twelve single bytes.
        constexpr std::uint64_t kLow24 = 0xffffff;
        for (; i + 4 <= samples.size(); i += 4) {
            const std::uint64_t a = std::uint32_t(samples[i]) & kLow24;
            const std::uint64_t b = std::uint32_t(samples[i + 1]) & kLow24;
            const std::uint64_t c = std::uint32_t(samples[i + 2]) & kLow24;
            const std::uint64_t d = std::uint32_t(samples[i + 3]) & kLow24;
            const std::uint64_t first = a | b << 24 | c << 48;
            const auto second = std::uint32_t(c >> 16 | d << 8);
            std::memcpy(out + 3 * i, &first, sizeof first);
            std::memcpy(out + 3 * i + 8, &second, sizeof second);
        }
    }
    for (; i < samples.size(); ++i) {
        const auto value = std::uint32_t(samples[i]);
        out[3 * i] = std::uint8_t(value);
        out[3 * i + 1] = std::uint8_t(value >> 8);
        out[3 * i + 2] = std::uint8_t(value >> 16);
    }
}

}  // namespace cw::audio
