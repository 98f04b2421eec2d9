#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "audio/ChunkRecord.h"
#include "audio/SampleBlockSource.h"
#include "audio/SampleBuffer.h"
#include "audio/SampleMetaData.h"
#include "base/JobQueue.h"
#include "base/SpillBuffer.h"

namespace cw::audio {

// libFLAC could not encode a sample: the step that failed ("configure", "metadata", "init",
// "encode", "finish") and libFLAC's state or status text as the cause.
class SampleEncodingError : public std::runtime_error {
public:
    SampleEncodingError(std::string step, std::string cause)
        : std::runtime_error("FLAC encoder failed to " + step + ": " + cause),
          step_(std::move(step)),
          cause_(std::move(cause)) {}
    const std::string& step() const { return step_; }
    const std::string& cause() const { return cause_; }

private:
    std::string step_;
    std::string cause_;
};

// Encodes a decoded sample as the FLAC stream a bank stores: peak-normalised and quantised to
// 24-bit full scale, with these metadata blocks after the stream information, in order:
//   - a Vorbis comment "ARTIST" = author, when the author is not empty;
//   - application "lpms": RIFF "smpl" data built from the record, when its source is not 0;
//   - application "SxQv": the record's "vQxS" layout, when its source is 2;
//   - one application block per chunk, its id the code stored least significant byte first;
//   - application "MxQv": int32 1 and the float32 peak, when the peak is not 0, so a reader
//     can restore the level.
//
// Every quantised sample lies within +-8388607, so the stream always declares 24 bits per
// sample; `sourceBitsPerSample` (the depth the source file declared) does not change that.
// The source is read twice, a block at a time: once for the peak, once to encode, so the
// memory used does not depend on the sample's length. Writes the complete FLAC file to `out`
// (from its start). Throws SampleEncodingError when libFLAC refused the format (channel count,
// sample rate) or the encoding failed, and passes on the source's and the output's failures.
//
// A long source that can be read from any frame (SampleBlockSource::sourceFrom) is cut into
// segments of `segmentFrames` frames (a multiple of the FLAC block size), each encoded by its
// own encoder as a job of `helpers`, so idle workers share one long sample. The segments'
// frames are renumbered and the stream information completed (frame sizes, length, MD5 of the
// whole signal), which gives the same bytes as one encoder: each frame is encoded from its
// own block alone. That is how the libFLAC version named by kSegmentedFlacVersion behaves, and
// a test compares the two; with any other version, one encoder does the whole sample.
struct BankEncoding {
    static constexpr std::uint64_t kDefaultSegmentFrames = 32 * 4096;
    // Where segments are posted; none runs them on the calling thread.
    base::JobQueue* helpers = nullptr;
    // 0 encodes every sample with one encoder.
    std::uint64_t segmentFrames = kDefaultSegmentFrames;
};

inline constexpr std::string_view kSegmentedFlacVersion = "1.4.2";

void encodeSampleForBank(SampleBlockSource& source, const SampleMetaData& metaData,
                         std::u16string_view author, std::span<const ChunkRecord> chunks,
                         base::SpillBuffer& out, const BankEncoding& encoding = {});

// The same for a decoded sample, returning the complete FLAC file.
std::vector<std::uint8_t> encodeSampleForBank(const SampleBuffer& buffer,
                                              std::int32_t sourceBitsPerSample,
                                              const SampleMetaData& metaData,
                                              std::u16string_view author,
                                              std::span<const ChunkRecord> chunks,
                                              const BankEncoding& encoding = {});

// The data of a RIFF "smpl" chunk for the record: 36 bytes, or 60 with the record's loop.
std::vector<std::uint8_t> smplChunkData(const SampleMetaData& metaData, float sampleRate);

}  // namespace cw::audio
