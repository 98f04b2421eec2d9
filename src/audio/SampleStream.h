#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "audio/SampleConversion.h"

namespace cw::audio {

// A hard failure of the underlying stream (not the end of the data), with the C library's
// error number at the time it happened.
class StreamReadError : public std::runtime_error {
public:
    explicit StreamReadError(int errorNumber);
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// A seekable view of a sample source with a known length. Reads never go past the end of
// the data: a short read fills the rest with zeros and sets the end-of-file state, which a
// seek clears. Positions beyond the end are allowed and read nothing.
class SampleStream {
public:
    // Measures the stream and goes back to its start. Throws StreamReadError when the stream
    // fails hard.
    explicit SampleStream(std::istream& in);
    // Gives the stream back its own exception mask.
    ~SampleStream();
    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

    std::uint64_t size() const { return size_; }
    std::uint64_t position() const { return position_; }
    std::uint64_t remaining() const { return position_ < size_ ? size_ - position_ : 0; }
    bool atEnd() const { return atEnd_; }

    void seek(std::uint64_t position);
    void skip(std::uint64_t count) { seek(position_ + count); }
    // Reads up to `count` bytes into `out`; returns how many were there.
    std::size_t read(void* out, std::size_t count);
    // Reads at most `count` bytes, never more than the stream still holds.
    std::vector<std::uint8_t> readBytes(std::uint64_t count);

    std::uint16_t readUInt16LittleEndian();
    std::uint32_t readUInt32LittleEndian();
    std::uint16_t readUInt16BigEndian();
    std::uint32_t readUInt32BigEndian();
    // Reads out.size() stored samples from the position on and converts them, a block at a
    // time; samples past the end of the data become 0.
    void readSamples(std::span<float> out, const SampleEncoding& encoding);

    // The next four bytes as a four-character code.
    std::uint32_t readCode() { return readUInt32BigEndian(); }

private:
    template <typename T, bool bigEndian>
    T readValue();

    std::istream& in_;
    std::ios_base::iostate savedExceptions_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t streamPosition_ = 0;  // where the underlying stream stands
    bool atEnd_ = false;
    // Stored samples on their way to readSamples' output; as large as the reads need, up to a
    // block, and never zero-filled: a short sample touches only the pages it uses.
    std::unique_ptr<std::uint8_t[]> scratch_;
    std::size_t scratchSize_ = 0;
};

}  // namespace cw::audio
