#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace cw::base {

// MD5 message digest (RFC 1321), fed in pieces of any size.
class Md5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    void update(std::span<const std::uint8_t> bytes);
    // The digest of everything fed; the object is not to be fed afterwards.
    Digest finish();

private:
    void transform(const std::uint8_t* block);

    std::array<std::uint32_t, 4> state_{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace cw::base
