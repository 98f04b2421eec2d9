#include "audio/SampleQuantiser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CW_HAS_AVX2_PATH 1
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

// Stored 16- and 24-bit little-endian signed integers as convertSamples sees them: placed in
// the top of 32 bits, then divided by 2^31. Below 25 significant bits both the float and the
// double of that are exact, so the double the quantiser widens the float to can be made
// straight from the integer.
constexpr double kTopScale = 1.0 / 2147483648.0;

bool isDirectStored(const SampleEncoding& encoding) {
    return std::endian::native == std::endian::little && !encoding.bigEndian &&
           encoding.kind == SampleEncoding::Kind::SignedInteger &&
           (encoding.bytes == 2 || encoding.bytes == 3);
}

template <int bytes>
std::int32_t topAligned(const std::uint8_t* in, std::size_t i) {
    if constexpr (bytes == 2) {
        std::int16_t value;
        std::memcpy(&value, in + 2 * i, 2);
        return std::int32_t(std::uint32_t(std::uint16_t(value)) << 16);
    } else {
        std::uint32_t low = std::uint32_t(in[3 * i]) | std::uint32_t(in[3 * i + 1]) << 8 |
                            std::uint32_t(in[3 * i + 2]) << 16;
        return std::int32_t(low << 8);
    }
}

#if defined(CW_HAS_AVX2_PATH)
// The same with AVX2 where the processor has it, eight samples at a time: each lane still does
// the scalar code's operations in the same order (no fused multiply-add), so the values are the
// same to the bit.
#define CW_AVX2 __attribute__((target("avx2")))

// Eight stored samples top-aligned in the lanes; reads 16 bytes beyond a 24-bit group's start
// and 12 after its middle, so four bytes past its last sample.
template <int bytes>
CW_AVX2 __m256i loadTopAlignedEight(const std::uint8_t* in, std::size_t i) {
    if constexpr (bytes == 2) {
        const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
        return _mm256_slli_epi32(_mm256_cvtepi16_epi32(packed), 16);
    } else {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i + 12));
        // In each half, sample k's three bytes go to the top of lane k over a zero byte.
        const __m256i spread = _mm256_setr_epi8(
            -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11,
            -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
        return _mm256_shuffle_epi8(_mm256_set_m128i(high, low), spread);
    }
}

// Samples a vector group may start at while its loads stay inside the data.
template <int bytes>
constexpr std::size_t kEightGroupSlack = bytes == 2 ? 8 : 10;

CW_AVX2 __m128i quantiseTopAlignedFourWide(__m128i values, __m256d gain) {
    const __m256d full = _mm256_set1_pd(kFullScale24);
    const __m256d sample = _mm256_mul_pd(_mm256_cvtepi32_pd(values), _mm256_set1_pd(kTopScale));
    const __m256d scaled = _mm256_min_pd(
        _mm256_max_pd(_mm256_mul_pd(_mm256_mul_pd(sample, gain), full),
                      _mm256_set1_pd(-kFullScale24)),
        full);
    const __m128i whole = _mm256_cvttpd_epi32(scaled);
    const __m256d fraction = _mm256_sub_pd(scaled, _mm256_cvtepi32_pd(whole));
    return _mm_add_epi32(whole, _mm256_cvttpd_epi32(_mm256_add_pd(fraction, fraction)));
}

template <int bytes>
CW_AVX2 std::size_t quantiseDirectWide(const std::uint8_t* in, std::size_t count, double gain,
                                       std::int32_t* out) {
    const __m256d gains = _mm256_set1_pd(gain);
    std::size_t i = 0;
    for (; i + kEightGroupSlack<bytes> <= count; i += 8) {
        const __m256i eight = loadTopAlignedEight<bytes>(in, i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         quantiseTopAlignedFourWide(_mm256_castsi256_si128(eight), gains));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4),
                         quantiseTopAlignedFourWide(_mm256_extracti128_si256(eight, 1), gains));
    }
    return i;
}

// The largest and smallest top-aligned values of the groups; returns the samples gone through.
template <int bytes>
CW_AVX2 std::size_t rangeDirectWide(const std::uint8_t* in, std::size_t count,
                                    std::int32_t& largest, std::int32_t& smallest) {
    __m256i high = _mm256_setzero_si256();
    __m256i low = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + kEightGroupSlack<bytes> <= count; i += 8) {
        const __m256i eight = loadTopAlignedEight<bytes>(in, i);
        high = _mm256_max_epi32(high, eight);
        low = _mm256_min_epi32(low, eight);
    }
    alignas(32) std::int32_t highs[8];
    alignas(32) std::int32_t lows[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(highs), high);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lows), low);
    largest = std::max(largest, *std::max_element(highs, highs + 8));
    smallest = std::min(smallest, *std::min_element(lows, lows + 8));
    return i;
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The largest magnitude among the stored samples: the largest value or the negated smallest,
// in 64 bits because the smallest, -2^31, has no positive 32-bit counterpart.
template <int bytes>
float directPeak(const std::uint8_t* in, std::size_t count, float peak, bool wide) {
    std::int32_t largest = 0;
    std::int32_t smallest = 0;
    std::size_t i = 0;
#if defined(CW_HAS_AVX2_PATH)
    if (wide && hasAvx2()) i = rangeDirectWide<bytes>(in, count, largest, smallest);
#else
    (void)wide;
#endif
    if constexpr (bytes == 3) {
        // One four-byte load per sample, its spare byte shifted out; the last sample has no
        // fourth byte behind it.
        for (; i + 1 < count; ++i) {
            std::uint32_t word;
            std::memcpy(&word, in + 3 * i, 4);
            const auto value = std::int32_t(word << 8);
            largest = std::max(largest, value);
            smallest = std::min(smallest, value);
        }
    }
    for (; i < count; ++i) {
        const std::int32_t value = topAligned<bytes>(in, i);
        largest = std::max(largest, value);
        smallest = std::min(smallest, value);
    }
    const std::int64_t magnitude = std::max<std::int64_t>(largest, -std::int64_t(smallest));
    return std::max(peak, float(double(magnitude) * kTopScale));
}

// A top-aligned integer sample as the float convertSamples makes of it (exactly).
float topAlignedFloat(std::int32_t value) {
    return float(double(value) * kTopScale);
}

#if defined(__SSE2__)
// Four top-aligned integers quantised as quantisePair quantises their floats: widened to
// doubles, the same values as the floats widened.
__m128i quantiseTopAlignedFour(__m128i four, __m128d gains) {
    const __m128d scale = _mm_set1_pd(kTopScale);
    const __m128i low = quantisePair(_mm_mul_pd(_mm_cvtepi32_pd(four), scale), gains);
    const __m128i high =
        quantisePair(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(four, 0xee)), scale), gains);
    return _mm_unpacklo_epi64(low, high);
}

// Four stored samples, top-aligned in the lanes of a vector.
template <int bytes>
__m128i loadTopAlignedFour(const std::uint8_t* in, std::size_t i) {
    if constexpr (bytes == 2) {
        const __m128i packed = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 2 * i));
        return _mm_unpacklo_epi16(_mm_setzero_si128(), packed);
    } else {
        std::int32_t words[4];
        for (int k = 0; k < 4; ++k) std::memcpy(words + k, in + 3 * (i + std::size_t(k)), 4);
        // Set lane by lane: a vector load of the words just stored would wait for them.
        return _mm_slli_epi32(_mm_set_epi32(words[3], words[2], words[1], words[0]), 8);
    }
}
#endif

template <int bytes>
void quantiseDirect(const std::uint8_t* in, std::size_t count, double gain, std::int32_t* out,
                    bool wide) {
    std::size_t i = 0;
#if defined(CW_HAS_AVX2_PATH)
    if (wide && hasAvx2()) i = quantiseDirectWide<bytes>(in, count, gain, out);
#else
    (void)wide;
#endif
#if defined(__SSE2__)
    const __m128d gains = _mm_set1_pd(gain);
    // A 24-bit group's last load reads one byte past its samples, so one sample stays behind.
    for (; i + 4 < count + (bytes == 2 ? 1 : 0); i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         quantiseTopAlignedFour(loadTopAlignedFour<bytes>(in, i), gains));
    }
#endif
    for (; i < count; ++i) out[i] = quantiseTo24Bits(topAlignedFloat(topAligned<bytes>(in, i)), gain);
}

// Stored samples that take no direct way, converted a piece at a time.
template <typename Use>
void convertedPieces(const std::uint8_t* in, std::size_t count, const SampleEncoding& encoding,
                     Use use) {
    std::array<float, 2048> piece;
    const auto bytes = std::size_t(encoding.bytes);
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(piece.size(), count - done);
        convertSamples(in + done * bytes, piece.data(), n, encoding);
        use(std::span<const float>(piece.data(), n), done);
        done += n;
    }
}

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

float storedPeakMagnitude(const std::uint8_t* in, std::size_t count, const SampleEncoding& encoding,
                          float peak, bool widestVectors) {
    if (isDirectStored(encoding)) {
        return encoding.bytes == 2 ? directPeak<2>(in, count, peak, widestVectors)
                                   : directPeak<3>(in, count, peak, widestVectors);
    }
    convertedPieces(in, count, encoding, [&](std::span<const float> samples, std::size_t) {
        peak = peakMagnitude(samples, peak);
    });
    return peak;
}

void quantiseStoredTo24Bits(const std::uint8_t* in, std::size_t count,
                            const SampleEncoding& encoding, double gain, std::int32_t* out,
                            bool widestVectors) {
    if (isDirectStored(encoding)) {
        if (encoding.bytes == 2) return quantiseDirect<2>(in, count, gain, out, widestVectors);
        return quantiseDirect<3>(in, count, gain, out, widestVectors);
    }
    convertedPieces(in, count, encoding, [&](std::span<const float> samples, std::size_t at) {
        quantiseTo24Bits(samples, gain, out + at);
    });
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
