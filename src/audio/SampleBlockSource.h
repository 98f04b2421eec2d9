#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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
};

}  // namespace cw::audio
