/*
 * Manages the aligned sample array. allocate rounds the size up to a multiple of 4 and zeroes the
 * padding, and also the samples unless asked not to. AlignedDelete frees the array with the same
 * alignment it was allocated with. Copy assignment builds a copy and swaps it in, and both move
 * operations swap.
 */
#include "audio/SampleBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace cw::audio {

namespace {

// Floats allocated for `count` samples: rounded up to a multiple of 4.
std::size_t roundedCount(std::size_t count) { return (count + 3) / 4 * 4; }

}  // namespace

void SampleBuffer::AlignedDelete::operator()(float* p) const {
    ::operator delete[](p, std::align_val_t(kAlignment));
}

std::unique_ptr<float[], SampleBuffer::AlignedDelete> SampleBuffer::allocate(std::size_t count,
                                                                             bool zeroSamples) {
    // A zero count gives no array, so an empty buffer's samples() is an empty span over a null
    // pointer.
    if (count == 0) return nullptr;
    const std::size_t rounded = roundedCount(count);
    auto* raw = static_cast<float*>(
        ::operator new[](rounded * sizeof(float), std::align_val_t(kAlignment)));
    // When the samples will be overwritten, zeroing starts at count: count 5 rounds to 8, and
    // floats 5 to 7 are zeroed.
    const std::size_t from = zeroSamples ? 0 : count;
    std::fill_n(raw + from, rounded - from, 0.0f);
    return std::unique_ptr<float[], AlignedDelete>(raw);
}

SampleBuffer::SampleBuffer(std::int32_t channels, std::int32_t frames, float sampleRate)
    : sampleRate_(sampleRate), channels_(channels), frames_(frames) {
    // The product is computed in 64 bits: 65536 channels by 65536 frames is 2^32, beyond the
    // 32-bit range, so it throws.
    if (channels < 0 || frames < 0 ||
        std::int64_t(channels) * frames > std::numeric_limits<std::int32_t>::max()) {
        throw std::length_error("Sample buffer too large");
    }
    samples_ = allocate(std::size_t(sampleCount()));
}

SampleBuffer::SampleBuffer(std::int32_t channels, std::int32_t frames, float sampleRate,
                           ForOverwrite)
    : sampleRate_(sampleRate), channels_(channels), frames_(frames) {
    if (channels < 0 || frames < 0 ||
        std::int64_t(channels) * frames > std::numeric_limits<std::int32_t>::max()) {
        throw std::length_error("Sample buffer too large");
    }
    samples_ = allocate(std::size_t(sampleCount()), false);
}

std::size_t SampleBuffer::capacity() const {
    // The capacity is derived from the sizes rather than stored, so it matches what allocate gave
    // for the current channels and frames.
    return samples_ ? roundedCount(std::size_t(sampleCount())) : 0;
}

SampleBuffer::SampleBuffer(const SampleBuffer& other)
    : sampleRate_(other.sampleRate_),
      channels_(other.channels_),
      frames_(other.frames_),
      samples_(allocate(other.capacity())) {
    // The whole capacity is copied, padding included, so the copy's padding equals the source's.
    if (samples_) std::memcpy(samples_.get(), other.samples_.get(), capacity() * sizeof(float));
}

SampleBuffer& SampleBuffer::operator=(const SampleBuffer& other) {
    if (this != &other) {
        // The copy is made first and then swapped in, so a failed allocation throws before this
        // buffer is changed.
        SampleBuffer copy(other);
        swap(copy);
    }
    return *this;
}

// The members start with their defaults, so the moved-from buffer ends up as an empty 44100 Hz,
// one-channel buffer.
SampleBuffer::SampleBuffer(SampleBuffer&& other) noexcept { swap(other); }

SampleBuffer& SampleBuffer::operator=(SampleBuffer&& other) noexcept {
    // Self-assignment swaps the buffer with itself and changes nothing.
    swap(other);
    return *this;
}

void SampleBuffer::swap(SampleBuffer& other) noexcept {
    std::swap(sampleRate_, other.sampleRate_);
    std::swap(channels_, other.channels_);
    std::swap(frames_, other.frames_);
    std::swap(samples_, other.samples_);
}

}  // namespace cw::audio
