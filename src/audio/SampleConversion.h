#pragma once

#include <cstddef>
#include <cstdint>

namespace cw::audio {

// How stored samples are laid out: `bytes` per sample (1 to 8), byte order and number kind.
// The G.711 kinds (mu-law, A-law) are one byte per sample.
struct SampleEncoding {
    enum class Kind { SignedInteger, UnsignedInteger, Float, MuLaw, ALaw };

    int bytes = 2;
    bool bigEndian = false;
    Kind kind = Kind::SignedInteger;
};

// Converts `count` stored samples to floats in [-1, 1): signed n-byte integers are divided by
// 2^(8n-1); unsigned ones are scaled the same way and shifted down by 1 (8-bit 0x80 is 0.0);
// 4-byte floats are taken as they are, 8-byte doubles narrowed, other float sizes give 0;
// G.711 mu-law and A-law bytes are expanded to 16-bit linear values and divided by 2^15.
void convertSamples(const std::uint8_t* in, float* out, std::size_t count,
                    const SampleEncoding& encoding);

// One signed integer sample of `bits` significant bits (1 to 32), as decoders deliver it.
inline float signedSampleToFloat(std::int32_t value, int bits) {
    return float(value) * (1.0f / float(std::uint64_t(1) << (bits - 1)));
}

}  // namespace cw::audio
