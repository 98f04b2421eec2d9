/*
 * Rewrites the frame number of a FLAC frame from a fixed-blocksize stream, and computes the two
 * FLAC checksums. appendRenumberedFrame copies the four fixed header bytes and codes the new
 * number. It then copies the size and rate bytes that followed the old number, computes the
 * header's CRC-8 anew and copies the body unchanged. The CRC-16 is not run over the body again. It
 * is patched from the old and new headers' CRC-16, carried through as many zero bytes as the body
 * holds with the precomputed powers of the one-zero-byte map.
 */
#include "audio/FlacFrameNumber.h"

#include <array>
#include <stdexcept>

namespace cw::audio {

namespace {

constexpr std::array<std::uint8_t, 256> crc8Table() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        // Most significant bit first: at each of the 8 steps a set top bit shifts out and the
        // polynomial's low byte 0x07 (x^2 + x + 1) is XORed in.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1;
        table[i] = std::uint8_t(crc);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> crc16Table() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        // The same scheme over 16 bits: the index goes into the high byte, and 0x8005 is the
        // polynomial without its x^16 term.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1;
        table[i] = std::uint16_t(crc);
    }
    return table;
}

constexpr auto kCrc8 = crc8Table();
constexpr auto kCrc16 = crc16Table();

// The CRC-16 is linear: crc(X followed by B) = crc(X) carried through |B| zero bytes, XOR
// crc(B). A linear map of the 16-bit state, by the image of each bit.
struct Crc16Map {
    // images[b] is the map's output for the state with only bit b set. By linearity, any other
    // state maps to the XOR of the images of its set bits.
    std::array<std::uint16_t, 16> images{};

    std::uint16_t operator()(std::uint16_t state) const {
        std::uint16_t result = 0;
        for (int bit = 0; bit < 16; ++bit) {
            if (state >> bit & 1) result ^= images[std::size_t(bit)];
        }
        return result;
    }
    // Composition: the result applies `first` and then this map, by sending each of first's basis
    // images through this one.
    Crc16Map after(const Crc16Map& first) const {
        Crc16Map both;
        for (std::size_t bit = 0; bit < 16; ++bit) both.images[bit] = (*this)(first.images[bit]);
        return both;
    }
};

// powers[k]: the state carried through 2^k zero bytes.
const std::array<Crc16Map, 40>& zeroBytePowers() {
    static const std::array<Crc16Map, 40> powers = [] {
        std::array<Crc16Map, 40> result;
        for (unsigned bit = 0; bit < 16; ++bit) {
            const auto state = std::uint16_t(1u << bit);
            // One zero byte is flacCrc16's update with byte 0, applied here to each single-bit
            // state.
            result[0].images[bit] = std::uint16_t(state << 8) ^ kCrc16[state >> 8];
        }
        // Squaring doubles the byte count, so powers[k] covers 2^k bytes, and 40 entries cover any
        // count below 2^40.
        for (std::size_t k = 1; k < result.size(); ++k)
            result[k] = result[k - 1].after(result[k - 1]);
        return result;
    }();
    return powers;
}

std::uint16_t throughZeroBytes(std::uint16_t state, std::uint64_t count) {
    const auto& powers = zeroBytePowers();
    // Splits count into binary digits: 5 bytes apply powers[0] and powers[2]. The order does not
    // matter, because all are powers of one map.
    for (std::size_t k = 0; count != 0; ++k, count >>= 1) {
        if (count & 1) state = powers[k](state);
    }
    return state;
}

// Bytes of the coded number that starts with `first`.
std::size_t codedNumberLength(std::uint8_t first) {
    if (first < 0x80) return 1;
    // Counts the leading one bits: 0xC0 to 0xDF gives 2, 0xE0 to 0xEF gives 3, and so on up to
    // 0xFE, which gives 7. A byte of the form 10xxxxxx, or 0xFF, matches no length and throws.
    for (std::size_t length = 2; length <= 7; ++length) {
        const unsigned mask = 0xFFu << (7 - length) & 0xFF;
        if ((first & mask) == ((0xFFu << (8 - length)) & 0xFF)) return length;
    }
    throw std::invalid_argument("FLAC frame number is not coded");
}

void appendCodedNumber(std::uint32_t number, std::vector<std::uint8_t>& out) {
    if (number < 0x80) {
        out.push_back(std::uint8_t(number));
        return;
    }
    // A length-n coding holds 5n+1 bits (11 for 2, up to 31 for 6), so the loop picks the shortest
    // length that fits.
    std::size_t length = 2;
    while (length < 6 && number >= (std::uint32_t(1) << (5 * length + 1))) ++length;
    // The lead byte is n one bits, a zero, then the number's top bits. For 256, length 2 gives
    // 0xC4 here and then 0x80.
    out.push_back(std::uint8_t((0xFF00u >> length) | (number >> (6 * (length - 1)))));
    // Each continuation byte carries 6 bits, most significant first, under a 10 marker.
    for (std::size_t i = length - 1; i-- > 0;)
        out.push_back(std::uint8_t(0x80 | ((number >> (6 * i)) & 0x3F)));
}

}  // namespace

std::uint8_t flacCrc8(std::span<const std::uint8_t> bytes) {
    std::uint8_t crc = 0;
    for (const std::uint8_t byte : bytes) crc = kCrc8[crc ^ byte];
    return crc;
}

std::uint16_t flacCrc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : bytes) crc = std::uint16_t(crc << 8) ^ kCrc16[(crc >> 8) ^ byte];
    return crc;
}

void appendRenumberedFrame(std::span<const std::uint8_t> frame, std::uint32_t number,
                           std::vector<std::uint8_t>& out) {
    constexpr std::size_t kFixedPart = 4;
    // At least eight bytes: four fixed, one for the number, the CRC-8 and two CRC-16 bytes. 0xFF
    // 0xF8 is the sync code with the fixed-blocksize bit clear.
    if (frame.size() < kFixedPart + 1 + 1 + 2 || frame[0] != 0xFF || frame[1] != 0xF8)
        throw std::invalid_argument("not a fixed-blocksize FLAC frame");
    // The six-byte coding holds 31 bits at most.
    if (number >= 0x80000000u) throw std::invalid_argument("FLAC frame number out of range");
    const std::size_t oldNumberLength = codedNumberLength(frame[kFixedPart]);
    // Block size and sample rate codes that put their values after the number.
    const unsigned blockSizeCode = frame[2] >> 4;
    const unsigned rateCode = frame[2] & 0x0F;
    // Block size code 6 or 7 adds an 8- or 16-bit size. Rate code 12 adds one byte, and 13 or 14
    // add two.
    const std::size_t extra = (blockSizeCode == 6   ? 1
                               : blockSizeCode == 7 ? 2
                                                    : 0) +
                              (rateCode == 12                     ? 1
                               : rateCode == 13 || rateCode == 14 ? 2
                                                                  : 0);
    const std::size_t oldHeader = kFixedPart + oldNumberLength + extra;
    if (frame.size() < oldHeader + 1 + 2) throw std::invalid_argument("FLAC frame cut short");

    const std::size_t start = out.size();
    out.insert(out.end(), frame.begin(), frame.begin() + kFixedPart);
    appendCodedNumber(number, out);
    out.insert(out.end(), frame.begin() + std::ptrdiff_t(kFixedPart + oldNumberLength),
               frame.begin() + std::ptrdiff_t(oldHeader));
    // The CRC-8 covers only the new header, from start on, so anything `out` held before does not
    // enter it.
    out.push_back(flacCrc8(std::span(out).subspan(start)));
    out.insert(out.end(), frame.begin() + std::ptrdiff_t(oldHeader + 1), frame.end() - 2);
    // The body's share of the CRC stays; only the header's changes, carried through the body.
    const std::size_t body = frame.size() - (oldHeader + 1) - 2;
    const std::size_t newHeader = out.size() - start - body;
    const auto oldCrc = std::uint16_t(frame[frame.size() - 2] << 8 | frame.back());
    const std::uint16_t headerChange =
        flacCrc16(frame.first(oldHeader + 1)) ^ flacCrc16(std::span(out).subspan(start, newHeader));
    // The CRC-16 with initial value 0 is linear and ignores leading zero bytes. So the new
    // checksum is the old one XOR the header difference carried through the body's length, even
    // when the headers differ in length. Both header spans include their CRC-8 byte.
    const std::uint16_t crc = oldCrc ^ throughZeroBytes(headerChange, body);
    // Stored big-endian, as the old one was read.
    out.push_back(std::uint8_t(crc >> 8));
    out.push_back(std::uint8_t(crc));
}

}  // namespace cw::audio
