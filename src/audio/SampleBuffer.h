#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace cw::audio {

// Decoded audio: interleaved 32-bit floats, frame by frame (channel c of frame f is at
// index c + f * channels). The array is 32-byte aligned for vector code, holds
// channels * frames floats rounded up to a multiple of 4 and starts zero-filled (only the
// padding, for a buffer made ForOverwrite); an empty buffer has no array.
class SampleBuffer {
public:
    static constexpr std::size_t kAlignment = 32;

    // 44100 Hz, one channel, no frames.
    SampleBuffer() = default;
    // Throws std::length_error for negative sizes or a sample count beyond 32-bit range.
    SampleBuffer(std::int32_t channels, std::int32_t frames, float sampleRate);
    // For a reader that writes every sample itself: only the padding after the samples is
    // zeroed, not the samples.
    struct ForOverwrite {};
    SampleBuffer(std::int32_t channels, std::int32_t frames, float sampleRate, ForOverwrite);

    SampleBuffer(const SampleBuffer& other);
    SampleBuffer& operator=(const SampleBuffer& other);
    // Moving swaps the arrays, so the old array goes away with the moved-from buffer.
    SampleBuffer(SampleBuffer&& other) noexcept;
    SampleBuffer& operator=(SampleBuffer&& other) noexcept;
    ~SampleBuffer() = default;

    float sampleRate() const { return sampleRate_; }
    void setSampleRate(float rate) { sampleRate_ = rate; }
    std::int32_t channels() const { return channels_; }
    std::int32_t frames() const { return frames_; }
    // channels * frames.
    std::int64_t sampleCount() const { return std::int64_t(channels_) * frames_; }

    float sampleAt(std::int32_t channel, std::int32_t frame) const {
        return samples_[std::size_t(channel) + std::size_t(frame) * std::size_t(channels_)];
    }
    // The sampleCount() samples; empty for an empty buffer.
    std::span<float> samples() { return {samples_.get(), std::size_t(sampleCount())}; }
    std::span<const float> samples() const { return {samples_.get(), std::size_t(sampleCount())}; }

    void swap(SampleBuffer& other) noexcept;

private:
    struct AlignedDelete {
        void operator()(float* p) const;
    };
    // `count` samples and the padding after them; the samples are zeroed when asked.
    static std::unique_ptr<float[], AlignedDelete> allocate(std::size_t count,
                                                           bool zeroSamples = true);
    std::size_t capacity() const;

    float sampleRate_ = 44100.0f;
    std::int32_t channels_ = 1;
    std::int32_t frames_ = 0;
    std::unique_ptr<float[], AlignedDelete> samples_;
};

}  // namespace cw::audio
