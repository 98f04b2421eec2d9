#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio/SampleBlockReader.h"
#include "playback/StereoResampler.h"

namespace cw::playback {

// The sound of one sample file as stereo float frames at the output's rate, decoded by our own
// readers a block at a time, so that memory does not grow with the file's length. Mono plays
// on both sides; of more channels the first two play. A wavetable plays its first cycle
// looped for one second.
class PlaybackSource {
public:
    static constexpr std::size_t kBlockFrames = 1024;

    // Throws audio::SampleReadError when the file cannot be read.
    PlaybackSource(const std::filesystem::path& path, double outputRate);

    // Appends the next output frames (interleaved stereo) to `out`; false at the end.
    // Throws audio::SampleReadError.
    bool next(std::vector<float>& out);

private:
    // Reads the next block of source frames into stereo_; false at the end of the source.
    bool readSourceBlock();
    bool readWavetableBlock();

    audio::SampleBlockReader reader_;
    StereoResampler resampler_;
    std::int32_t channels_;
    std::vector<float> block_;   // source samples, interleaved as stored
    std::vector<float> stereo_;  // the same frames as stereo
    std::vector<float> cycle_;   // a wavetable's first cycle, mono
    std::uint64_t cycleFramesLeft_ = 0;
    std::size_t cycleAt_ = 0;
};

}  // namespace cw::playback
