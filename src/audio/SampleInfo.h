#pragma once

#include <cstdint>

namespace cw::audio {

// What a sample file declares about itself, before (or without) decoding it.
struct SampleInfo {
    static constexpr std::int32_t kUnknown = 0;
    static constexpr std::int32_t kWav = 1;
    static constexpr std::int32_t kFlac = 2;
    static constexpr std::int32_t kWavetable = 3;
    static constexpr std::int32_t kAiff = 4;

    std::int32_t kind = kUnknown;
    std::int64_t frames = 0;
    std::int32_t channels = 0;
    std::int32_t bitsPerSample = 0;
    float sampleRate = 0.0f;

    bool operator==(const SampleInfo&) const = default;
};

}  // namespace cw::audio
