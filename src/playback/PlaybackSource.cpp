/*
 * Turns one sample file into stereo frames at the output rate. next() fills stereo_ either from
 * the reader one block at a time or, for a wavetable, by repeating the cycle the constructor read.
 * It then resamples stereo_ onto the end of the caller's vector.
 */
#include "playback/PlaybackSource.h"

#include <algorithm>
#include <cmath>

#include "playback/WavetableCycle.h"

namespace cw::playback {

PlaybackSource::PlaybackSource(const std::filesystem::path& path, double outputRate)
    : reader_(path),
      resampler_(std::max(1.0, double(reader_.sampleRate())), outputRate),
      channels_(std::max(1, reader_.channels())),
      block_(kBlockFrames * std::size_t(channels_)) {
    const std::int64_t cycleFrames = firstWavetableCycleFrames(reader_);
    if (cycleFrames <= 0) return;
    // For a wavetable, block_ grows to hold the whole cycle; the loop reads until it is full or
    // the reader gives nothing more.
    block_.assign(std::size_t(cycleFrames) * std::size_t(channels_), 0.0f);
    std::size_t got = 0;
    while (got < block_.size()) {
        const std::size_t count = reader_.read(std::span<float>(block_).subspan(got));
        if (count == 0) break;
        got += count;
    }
    // Takes only whole frames that were read, and from each only the first channel.
    for (std::size_t frame = 0; frame < got / std::size_t(channels_); ++frame)
        cycle_.push_back(block_[frame * std::size_t(channels_)]);
    // Plays one second of source frames: a 2048-frame cycle at 44100 Hz plays 44100 frames, about
    // 21.5 cycles, in 43 blocks of 1024 and one of 68.
    cycleFramesLeft_ = cycle_.empty() ? 0 : std::uint64_t(std::lround(reader_.sampleRate()));
}

bool PlaybackSource::next(std::vector<float>& out) {
    const bool more = cycle_.empty() ? readSourceBlock() : readWavetableBlock();
    if (!more) return false;
    resampler_.process(stereo_, out);
    return true;
}

bool PlaybackSource::readSourceBlock() {
    const std::size_t count = reader_.read(block_);
    if (count == 0) return false;
    const auto channels = std::size_t(channels_);
    // A trailing partial frame is dropped.
    const std::size_t frames = count / channels;
    stereo_.resize(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* in = &block_[frame * channels];
        stereo_[2 * frame] = in[0];
        stereo_[2 * frame + 1] = channels > 1 ? in[1] : in[0];
    }
    return true;
}

bool PlaybackSource::readWavetableBlock() {
    if (cycleFramesLeft_ == 0) return false;
    const auto frames = std::size_t(std::min<std::uint64_t>(kBlockFrames, cycleFramesLeft_));
    stereo_.resize(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        stereo_[2 * frame] = stereo_[2 * frame + 1] = cycle_[cycleAt_];
        // cycleAt_ wraps to the cycle's start and keeps its place across blocks.
        cycleAt_ = (cycleAt_ + 1) % cycle_.size();
    }
    cycleFramesLeft_ -= frames;
    return true;
}

}  // namespace cw::playback
