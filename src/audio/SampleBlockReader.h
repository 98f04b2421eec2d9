#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/FlacReader.h"
#include "audio/SampleBlockSource.h"
#include "audio/SampleContents.h"
#include "audio/SampleStream.h"

namespace cw::audio {

// The file could not be read or decoded; the text is the message a SampleLoader gives, the
// cause the same reason without the file's name.
class SampleReadError : public std::runtime_error {
public:
    SampleReadError(const std::string& message, std::string cause)
        : std::runtime_error(message), cause_(std::move(cause)) {}
    const std::string& cause() const { return cause_; }

private:
    std::string cause_;
};

// Reads the samples of a sample file block by block, holding one block rather than the whole
// sample: WAV and AIFF samples are read where they are stored, FLAC frames are decoded one at
// a time, a wavetable (fixed in size) is decoded whole. A small file is read into memory once
// and read from there. The samples equal those a SampleLoader
// decodes; the file's metadata, artist and chunks are read as a SampleLoader reads them.
class SampleBlockReader : public SampleBlockSource {
public:
    // Reads what the file declares; throws SampleReadError.
    explicit SampleBlockReader(std::filesystem::path path);
    ~SampleBlockReader() override;

    const SampleContents& contents() const { return contents_; }
    // Frames per wavetable frame, 0 when the file is no wavetable (as SampleLoader answers).
    std::int32_t wavetableFrameSize() const { return wavetableFrameSize_; }
    std::int32_t channels() const override { return channels_; }
    float sampleRate() const override { return sampleRate_; }
    // Throws SampleReadError.
    std::size_t read(std::span<float> out) override;
    void rewind() override;
    // Known for WAV and AIFF samples.
    std::optional<std::uint64_t> frames() const override;
    // For WAV and AIFF samples: a reader of the stored samples alone, without metadata.
    std::unique_ptr<SampleBlockSource> sourceFrom(std::uint64_t frame) const override;
    // For WAV and AIFF samples.
    std::optional<SampleEncoding> storedEncoding() const override;
    std::size_t readStoredBytes(std::span<std::uint8_t> out) override;

private:
    SampleBlockReader(std::filesystem::path path,
                      std::shared_ptr<const std::vector<std::uint8_t>> held,
                      const StoredSamples& stored, std::uint64_t frame);
    void open();
    std::size_t readStored(std::span<float> out);
    // Whole stored frames that fit in `capacity` samples, at most as many as are left.
    std::uint64_t storedFramesFor(std::size_t capacity) const;
    std::size_t readFlac(std::span<float> out);
    std::size_t readHeld(std::span<float> out);

    std::filesystem::path path_;
    // A small file's bytes, read once; reading them again costs no file operation.
    std::shared_ptr<const std::vector<std::uint8_t>> fileBytes_;
    SampleContents contents_;
    std::int32_t channels_ = 1;
    std::int32_t wavetableFrameSize_ = 0;
    float sampleRate_ = 44100.0f;
    enum class Kind { Stored, Flac, Held };
    Kind kind_ = Kind::Held;

    std::unique_ptr<std::istream> file_;
    std::unique_ptr<SampleStream> stream_;
    std::uint64_t framesRead_ = 0;  // stored or held samples
    SampleContents flacContents_;   // what a FLAC reader fills in besides the samples
    std::unique_ptr<FlacReader> flacReader_;
    std::vector<float> frame_;  // the FLAC frame being handed out
    std::size_t frameAt_ = 0;
};

}  // namespace cw::audio
