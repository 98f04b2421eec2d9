#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "audio/SampleConversion.h"

namespace cw::audio {

// Interleaved float samples handed out a block of whole frames at a time, from the start
// again after rewind(), so that a long sample can be gone through twice without being held.
class SampleBlockSource {
public:
    virtual ~SampleBlockSource() = default;

    virtual std::int32_t channels() const = 0;
    virtual float sampleRate() const = 0;
    // Fills the start of `out` with the next samples, a whole number of frames and at most
    // out.size() samples (which holds at least one frame); returns how many, 0 at the end.
    virtual std::size_t read(std::span<float> out) = 0;
    virtual void rewind() = 0;

    // The number of frames, when it is known before reading them.
    virtual std::optional<std::uint64_t> frames() const { return std::nullopt; }
    // A second source over the same samples that starts at `frame` (at most frames()), read
    // independently of this one (on another thread too); none when the source cannot do that.
    virtual std::unique_ptr<SampleBlockSource> sourceFrom(std::uint64_t) const { return nullptr; }

    // A source of samples stored as bytes may hand them out as stored, for a caller that needs
    // only their peak or their quantised values and can skip making floats of them: the
    // encoding, when it can, and then readStoredBytes in place of read, which fills the start of
    // `out` with the next whole frames' bytes (at most out.size() bytes, at least one frame) and
    // returns how many samples, 0 at the end.
    virtual std::optional<SampleEncoding> storedEncoding() const { return std::nullopt; }
    virtual std::size_t readStoredBytes(std::span<std::uint8_t>) { return 0; }
};

}  // namespace cw::audio
