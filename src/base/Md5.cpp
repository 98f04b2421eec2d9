/*
 * Computes MD5 incrementally: update buffers bytes into 64-byte blocks and hands each full block
 * to transform. transform mixes the block's sixteen little-endian words into the four-word state
 * over four rounds of sixteen steps. finish appends the padding and the bit length through update,
 * then writes the state out.
 */
#include "base/Md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace cw::base {

namespace {

// Additive constants, one per step, indexed by step number 0 to 63.
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

std::uint32_t loadLittle(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

}  // namespace

// One step of a round: `mix` is the round's function of b, c and d. The word and the constant
// are added first: they do not wait for the step before, b (which does) is mixed in last.
#define CW_MD5_STEP(mix, a, b, c, d, word, sine, shift) \
    a = b + std::rotl(a + (word) + (sine) + (mix), shift)

void Md5::transform(const std::uint8_t* block) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = loadLittle(block + 4 * i);
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // Equals (x & y) | (~x & z): each bit of x picks the bit of y or of z.
    const auto f = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        return z ^ (x & (y ^ z));
    };
    // (x & z) | (y & ~z), its two halves sharing no bit: as a sum, y & ~z does not wait for x.
    const auto g = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        return (x & z) + (y & ~z);
    };
    const auto h = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; };
    const auto k = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); };
    // Four steps at a time, the registers rotating through the argument positions. Unrolled,
    // the words' indices and the constants are fixed in the code (GCC does not at -O2).
#pragma GCC unroll 4
    for (int i = 0; i < 16; i += 4) {
        // The macro assigns its second argument, so each line updates the next register and the
        // following line's mix reads it.
        CW_MD5_STEP(f(b, c, d), a, b, c, d, w[i], kSines[i], 7);
        CW_MD5_STEP(f(a, b, c), d, a, b, c, w[i + 1], kSines[i + 1], 12);
        CW_MD5_STEP(f(d, a, b), c, d, a, b, w[i + 2], kSines[i + 2], 17);
        CW_MD5_STEP(f(c, d, a), b, c, d, a, w[i + 3], kSines[i + 3], 22);
    }
#pragma GCC unroll 4
    for (int i = 16; i < 32; i += 4) {
        // Round two takes word (5i + 1) mod 16 for step i: step 16 reads w[1], step 17 w[6].
        CW_MD5_STEP(g(b, c, d), a, b, c, d, w[(5 * i + 1) % 16], kSines[i], 5);
        CW_MD5_STEP(g(a, b, c), d, a, b, c, w[(5 * i + 6) % 16], kSines[i + 1], 9);
        CW_MD5_STEP(g(d, a, b), c, d, a, b, w[(5 * i + 11) % 16], kSines[i + 2], 14);
        CW_MD5_STEP(g(c, d, a), b, c, d, a, w[(5 * i + 16) % 16], kSines[i + 3], 20);
    }
#pragma GCC unroll 4
    for (int i = 32; i < 48; i += 4) {
        // Round three uses (3i + 5) mod 16: step 32 reads w[5], step 33 w[8].
        CW_MD5_STEP(h(b, c, d), a, b, c, d, w[(3 * i + 5) % 16], kSines[i], 4);
        CW_MD5_STEP(h(a, b, c), d, a, b, c, w[(3 * i + 8) % 16], kSines[i + 1], 11);
        CW_MD5_STEP(h(d, a, b), c, d, a, b, w[(3 * i + 11) % 16], kSines[i + 2], 16);
        CW_MD5_STEP(h(c, d, a), b, c, d, a, w[(3 * i + 14) % 16], kSines[i + 3], 23);
    }
#pragma GCC unroll 4
    for (int i = 48; i < 64; i += 4) {
        // Round four uses 7i mod 16: step 48 reads w[0], step 49 w[7].
        CW_MD5_STEP(k(b, c, d), a, b, c, d, w[(7 * i) % 16], kSines[i], 6);
        CW_MD5_STEP(k(a, b, c), d, a, b, c, w[(7 * i + 7) % 16], kSines[i + 1], 10);
        CW_MD5_STEP(k(d, a, b), c, d, a, b, w[(7 * i + 14) % 16], kSines[i + 2], 15);
        CW_MD5_STEP(k(c, d, a), b, c, d, a, w[(7 * i + 21) % 16], kSines[i + 3], 21);
    }
    // Adding the block's result to the previous state, rather than replacing it, chains the
    // blocks.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

#undef CW_MD5_STEP

void Md5::update(std::span<const std::uint8_t> bytes) {
    // Counts bytes fed; finish reads it before its padding is added.
    length_ += bytes.size();
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    if (pendingSize_ > 0) {
        const std::size_t taken = std::min(left, pending_.size() - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, at, taken);
        pendingSize_ += taken;
        at += taken;
        left -= taken;
        // A buffer that is still short means all input was taken; nothing is left to hash.
        if (pendingSize_ < pending_.size()) return;
        transform(pending_.data());
        pendingSize_ = 0;
    }
    // Full blocks are hashed straight from the caller's memory, skipping the copy.
    for (; left >= 64; at += 64, left -= 64) transform(at);
    std::memcpy(pending_.data(), at, left);
    pendingSize_ = left;
}

Md5::Digest Md5::finish() {
    const std::uint64_t bits = length_ * 8;
    std::uint8_t padding[72] = {0x80};
    // Padding ends at offset 56 of a block so that the 8-byte length fills it. With 10 bytes
    // pending, 46 padding bytes plus the length complete one block; with 60 pending, 60 plus 8
    // spill into a second block.
    const std::size_t padded = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
    // The bit length goes in little-endian, after the 0x80 marker and zeros.
    for (int i = 0; i < 8; ++i) padding[padded + i] = std::uint8_t(bits >> (8 * i));
    update(std::span(padding, padded + 8));
    Digest digest;
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k)
            digest[std::size_t(4 * i + k)] = std::uint8_t(state_[i] >> (8 * k));
    }
    return digest;
}

}  // namespace cw::base
