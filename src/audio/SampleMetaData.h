#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace cw::audio {

// Root key and loop of a sample, with where they came from.
struct SampleMetaData {
    static constexpr std::int32_t kSourceNone = 0;
    static constexpr std::int32_t kSourceSmpl = 1;  // a RIFF "smpl" chunk
    static constexpr std::int32_t kSourceVqxs = 2;  // the maker's "vQxS" chunk
    static constexpr std::int32_t kNoLoop = -1;
    // Size of the binary form kept in a "vQxS" chunk.
    static constexpr std::size_t kVqxsSize = 44;

    std::int32_t source = kSourceNone;
    double rootKey = -1.0;  // MIDI note number with fraction
    std::int32_t loopMode = kNoLoop;
    double loopStart = -1.0;  // frames
    double loopEnd = -1.0;    // frames, with fraction
    double auxA = -1.0;       // carried through unchanged
    double auxB = -1.0;

    bool operator==(const SampleMetaData&) const = default;

    // Maps the data of a RIFF "smpl" chunk (little-endian): unity note and pitch fraction give
    // the root key, the first loop (if any) gives mode, start and end. Source becomes 1.
    // Fields the data does not reach keep their defaults.
    static SampleMetaData fromSmpl(std::span<const std::uint8_t> data);

    // Maps an AIFF "INST" chunk (base note plus detune in cents gives the root key) and its
    // sustain loop, whose begin and end markers are looked up in the "MARK" chunk's data.
    // An AIFF marker stands between frames, so the loop ends one frame before the end marker,
    // as a "smpl" loop end counts; play mode 1 (forward) and 2 (forward-backward) become the
    // "smpl" loop types 0 and 1. Without a usable sustain loop only the root key is set.
    // Source becomes 1, as for "smpl". Both chunks are big-endian.
    static SampleMetaData fromAiffInstrument(std::span<const std::uint8_t> instrument,
                                             std::span<const std::uint8_t> markers);

    // Parses the 44-byte "vQxS" layout (little-endian doubles and int32, no padding): root key,
    // loop mode, loop start, loop end, auxA, auxB. Source becomes 2; fields past the end of
    // the data keep their defaults.
    static SampleMetaData fromVqxs(std::span<const std::uint8_t> data);

    // The 44-byte "vQxS" layout of this record.
    std::array<std::uint8_t, kVqxsSize> toVqxs() const;
};

}  // namespace cw::audio
