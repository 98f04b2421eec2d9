#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cw::audio::testing {

using Bytes = std::vector<std::uint8_t>;

// Appends fixed-size values in a chosen byte order; how the tests write file structures.
class ByteWriter {
public:
    explicit ByteWriter(bool bigEndian = false) : bigEndian_(bigEndian) {}

    // Byte by byte: GCC 12 at -O3 warns falsely (-Wstringop-overflow) about inserting the range.
    ByteWriter& text(std::string_view s) {
        for (const char c : s) bytes_.push_back(std::uint8_t(c));
        return *this;
    }
    ByteWriter& bytes(const Bytes& b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    ByteWriter& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    ByteWriter& u16(std::uint16_t v) { return integer(v, 2); }
    ByteWriter& u24(std::uint32_t v) { return integer(v, 3); }
    ByteWriter& u32(std::uint32_t v) { return integer(v, 4); }
    ByteWriter& i32(std::int32_t v) { return integer(std::uint32_t(v), 4); }
    ByteWriter& u64(std::uint64_t v) { return integer(v, 8); }
    ByteWriter& f32(float v) { return integer(std::bit_cast<std::uint32_t>(v), 4); }
    ByteWriter& f64(double v) { return integer(std::bit_cast<std::uint64_t>(v), 8); }
    ByteWriter& zeros(std::size_t n) {
        bytes_.insert(bytes_.end(), n, 0);
        return *this;
    }

    const Bytes& result() const { return bytes_; }

private:
    ByteWriter& integer(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            const int shift = 8 * (bigEndian_ ? n - 1 - i : i);
            bytes_.push_back(std::uint8_t(v >> shift));
        }
        return *this;
    }

    bool bigEndian_;
    Bytes bytes_;
};

// The file without its last `removed` bytes: a download or copy that did not finish.
inline Bytes cutShort(Bytes bytes, std::size_t removed) {
    bytes.resize(bytes.size() - removed);
    return bytes;
}

}  // namespace cw::audio::testing
