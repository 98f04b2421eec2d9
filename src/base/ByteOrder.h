#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace cw::base {

// Loads and stores of fixed-size values in a given byte order, safe for unaligned bytes: how
// the file formats (RIFF, AIFF, FLAC blocks, banks, presets) are read and written.

template <typename T>
T loadInOrder(const std::uint8_t* bytes, std::endian order) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::uint8_t ordered[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        ordered[i] = std::endian::native == order ? bytes[i] : bytes[sizeof(T) - 1 - i];
    }
    T value;
    std::memcpy(&value, ordered, sizeof(T));
    return value;
}

template <typename T>
T loadLittleEndian(const std::uint8_t* bytes) {
    return loadInOrder<T>(bytes, std::endian::little);
}

template <typename T>
T loadBigEndian(const std::uint8_t* bytes) {
    return loadInOrder<T>(bytes, std::endian::big);
}

template <typename T>
void storeLittleEndian(std::uint8_t* bytes, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = std::endian::native == std::endian::little ? raw[i] : raw[sizeof(T) - 1 - i];
    }
}

}  // namespace cw::base
