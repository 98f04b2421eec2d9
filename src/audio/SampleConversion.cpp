#include "audio/SampleConversion.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace cw::audio {

namespace {

// The n bytes of one sample as an unsigned value, most significant first.
template <int n, bool bigEndian>
inline std::uint64_t assemble(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[bigEndian ? i : n - 1 - i];
    return v;
}

// Byte `b` (0 is the most significant) of sample `i`, placed at its place in the top of 32 bits.
// Indexed rather than walked with a pointer, so the compiler sees one load per byte at a fixed
// stride and can vectorise the loop.
template <int n, bool bigEndian>
inline std::uint32_t topByte(const std::uint8_t* in, std::size_t i, int b) {
    return std::uint32_t(in[std::size_t(n) * i + std::size_t(bigEndian ? b : n - 1 - b)])
           << (24 - 8 * b);
}

template <int n, bool bigEndian>
inline std::uint32_t topBits(const std::uint8_t* in, std::size_t i) {
    std::uint32_t top = topByte<n, bigEndian>(in, i, 0);
    if constexpr (n >= 2) top |= topByte<n, bigEndian>(in, i, 1);
    if constexpr (n >= 3) top |= topByte<n, bigEndian>(in, i, 2);
    if constexpr (n >= 4) top |= topByte<n, bigEndian>(in, i, 3);
    return top;
}

template <int n, bool bigEndian>
void convertSigned(const std::uint8_t* in, float* out, std::size_t count) {
    if constexpr (n <= 4) {
        constexpr float scale = 1.0f / 2147483648.0f;  // value placed in the top of 32 bits
        std::size_t i = 0;
        if constexpr (n == 3 && !bigEndian && std::endian::native == std::endian::little) {
            // Three bytes at a stride of three do not vectorise without byte shuffles; one
            // four-byte load per sample, its spare byte shifted out, beats three loads. The
            // last sample has no fourth byte behind it.
            for (; i + 1 < count; ++i) {
                std::uint32_t word;
                std::memcpy(&word, in + 3 * i, 4);
                out[i] = float(std::int32_t(word << 8)) * scale;
            }
        }
        for (; i < count; ++i) out[i] = float(std::int32_t(topBits<n, bigEndian>(in, i))) * scale;
    } else {
        constexpr double scale = 1.0 / 9223372036854775808.0;
        for (std::size_t i = 0; i < count; ++i, in += n) {
            const std::uint64_t top = assemble<n, bigEndian>(in) << (64 - 8 * n);
            out[i] = float(double(std::int64_t(top)) * scale);
        }
    }
}

template <int n, bool bigEndian>
void convertUnsigned(const std::uint8_t* in, float* out, std::size_t count) {
    constexpr double scale = 1.0 / double(std::uint64_t(1) << (8 * n - 1));
    for (std::size_t i = 0; i < count; ++i, in += n) {
        out[i] = float(double(assemble<n, bigEndian>(in)) * scale - 1.0);
    }
}

template <int n, bool bigEndian>
void convertFloat(const std::uint8_t* in, float* out, std::size_t count) {
    if constexpr (n == 4) {
        for (std::size_t i = 0; i < count; ++i, in += n) {
            out[i] = std::bit_cast<float>(std::uint32_t(assemble<4, bigEndian>(in)));
        }
    } else if constexpr (n == 8) {
        for (std::size_t i = 0; i < count; ++i, in += n) {
            out[i] = float(std::bit_cast<double>(assemble<8, bigEndian>(in)));
        }
    } else {
        std::fill_n(out, count, 0.0f);
    }
}

// G.711 expansion to the 16-bit linear value.
std::int32_t muLawToLinear(std::uint8_t byte) {
    const std::uint8_t u = std::uint8_t(~byte);
    const int exponent = (u >> 4) & 0x07;
    const int magnitude = (((u & 0x0F) << 3) + 0x84) << exponent;
    return (u & 0x80) != 0 ? 0x84 - magnitude : magnitude - 0x84;
}

std::int32_t aLawToLinear(std::uint8_t byte) {
    const std::uint8_t a = byte ^ 0x55;
    const int exponent = (a >> 4) & 0x07;
    const int mantissa = a & 0x0F;
    const int magnitude =
        exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return (a & 0x80) != 0 ? magnitude : -magnitude;
}

template <std::int32_t (*expand)(std::uint8_t)>
void convertCompanded(const std::uint8_t* in, float* out, std::size_t count) {
    constexpr float scale = 1.0f / 32768.0f;
    for (std::size_t i = 0; i < count; ++i) out[i] = float(expand(in[i])) * scale;
}

template <int n, bool bigEndian>
void convertWith(const std::uint8_t* in, float* out, std::size_t count, SampleEncoding::Kind kind) {
    switch (kind) {
        case SampleEncoding::Kind::SignedInteger: return convertSigned<n, bigEndian>(in, out, count);
        case SampleEncoding::Kind::UnsignedInteger:
            return convertUnsigned<n, bigEndian>(in, out, count);
        case SampleEncoding::Kind::Float: return convertFloat<n, bigEndian>(in, out, count);
        case SampleEncoding::Kind::MuLaw: return convertCompanded<muLawToLinear>(in, out, count);
        case SampleEncoding::Kind::ALaw: return convertCompanded<aLawToLinear>(in, out, count);
    }
}

template <int n>
void convertSized(const std::uint8_t* in, float* out, std::size_t count,
                  const SampleEncoding& encoding) {
    if (encoding.bigEndian) {
        convertWith<n, true>(in, out, count, encoding.kind);
    } else {
        convertWith<n, false>(in, out, count, encoding.kind);
    }
}

}  // namespace

void convertSamples(const std::uint8_t* in, float* out, std::size_t count,
                    const SampleEncoding& encoding) {
    switch (encoding.bytes) {
        case 1: return convertSized<1>(in, out, count, encoding);
        case 2: return convertSized<2>(in, out, count, encoding);
        case 3: return convertSized<3>(in, out, count, encoding);
        case 4: return convertSized<4>(in, out, count, encoding);
        case 5: return convertSized<5>(in, out, count, encoding);
        case 6: return convertSized<6>(in, out, count, encoding);
        case 7: return convertSized<7>(in, out, count, encoding);
        case 8: return convertSized<8>(in, out, count, encoding);
        default: std::fill_n(out, count, 0.0f);
    }
}

}  // namespace cw::audio
