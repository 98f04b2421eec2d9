/*
 * Wraps a caller's std::istream so reads stop at the length measured when the wrapper is built,
 * and a hard stream failure surfaces as StreamReadError with errno. The constructor makes the
 * stream throw on badbit and the destructor puts back the caller's mask; every stream call in
 * between runs through guarded. seek only records a position, and read moves the underlying stream
 * when needed, tracking where it stands in streamPosition_. The typed readers and readSamples all
 * go through read, so they share its zero fill past the end.
 */
#include "audio/SampleStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/ByteOrder.h"

namespace cw::audio {

namespace {

// Runs a stream operation, turning a hard failure into StreamReadError with errno.
template <typename Operation>
void guarded(std::istream& in, Operation operation) {
    try {
        // Cleared first so the error number reported belongs to this operation, not an earlier
        // call.
        errno = 0;
        operation();
    } catch (const std::ios_base::failure&) {
        throw StreamReadError(errno);
    }
    if (in.bad()) throw StreamReadError(errno);
}

}  // namespace

StreamReadError::StreamReadError(int errorNumber)
    : std::runtime_error(std::strerror(errorNumber)), errorNumber_(errorNumber) {}

SampleStream::SampleStream(std::istream& in) : in_(in), savedExceptions_(in.exceptions()) {
    in_.exceptions(std::ios_base::badbit);
    guarded(in_, [&] {
        // Clears flags the caller left set so the seeks below are not skipped; a stream whose end
        // cannot be told measures as size 0.
        in_.clear();
        in_.seekg(0, std::ios_base::end);
        const auto end = in_.tellg();
        size_ = end < 0 ? 0 : std::uint64_t(end);
        in_.clear();
        in_.seekg(0);
    });
}

SampleStream::~SampleStream() {
    try {
        // Cleared first because restoring a mask that includes a flag already set would throw at
        // once.
        in_.clear();
        in_.exceptions(savedExceptions_);
    } catch (const std::ios_base::failure&) {
        // The caller's mask asks for an exception on a state the stream is in; nothing to do.
    }
}

void SampleStream::seek(std::uint64_t position) {
    position_ = position;
    atEnd_ = false;
}

std::size_t SampleStream::read(void* out, std::size_t count) {
    std::size_t got = 0;
    if (count == 0) return 0;
    // Capped at what remains: with size 10, position 8 and count 4, two bytes are read, the other
    // two zeroed, atEnd set and position left at 10.
    const std::size_t wanted = std::size_t(std::min<std::uint64_t>(count, remaining()));
    if (wanted > 0) {
        guarded(in_, [&] {
            // Consecutive reads skip the seek; a stream left at end of file by a previous short
            // read is reset first.
            if (streamPosition_ != position_ || !in_.good()) {
                in_.clear();
                in_.seekg(std::streamoff(position_));
            }
            in_.read(static_cast<char*>(out), std::streamsize(wanted));
            got = std::size_t(in_.gcount());
            streamPosition_ = position_ + got;
        });
    }
    position_ += got;
    if (got < count) {
        std::memset(static_cast<char*>(out) + got, 0, count - got);
        atEnd_ = true;
    }
    return got;
}

std::vector<std::uint8_t> SampleStream::readBytes(std::uint64_t count) {
    std::vector<std::uint8_t> bytes(std::size_t(std::min(count, remaining())));
    const std::size_t got = read(bytes.data(), bytes.size());
    bytes.resize(got);
    // read filled the whole smaller buffer, so the end is marked here when fewer bytes than asked
    // were available.
    if (got < count) atEnd_ = true;
    return bytes;
}

void SampleStream::readSamples(std::span<float> out, const SampleEncoding& encoding) {
    // Reads this large bypass the stream's own small buffer.
    constexpr std::size_t kBlockBytes = 64 * 1024;
    const auto bytesPerSample = std::size_t(encoding.bytes);
    // With 3-byte samples a block holds 21845 samples, 65535 bytes.
    const std::size_t samplesPerBlock = kBlockBytes / bytesPerSample;
    const std::size_t needed = std::min(samplesPerBlock, out.size()) * bytesPerSample;
    if (scratchSize_ < needed) {
        scratch_ = std::make_unique_for_overwrite<std::uint8_t[]>(needed);
        scratchSize_ = needed;
    }
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t count = std::min(samplesPerBlock, out.size() - done);
        read(scratch_.get(), count * bytesPerSample);
        convertSamples(scratch_.get(), out.data() + done, count, encoding);
        done += count;
    }
}

template <typename T, bool bigEndian>
T SampleStream::readValue() {
    std::uint8_t bytes[sizeof(T)];
    read(bytes, sizeof(T));
    return bigEndian ? base::loadBigEndian<T>(bytes) : base::loadLittleEndian<T>(bytes);
}

std::uint16_t SampleStream::readUInt16LittleEndian() { return readValue<std::uint16_t, false>(); }
std::uint32_t SampleStream::readUInt32LittleEndian() { return readValue<std::uint32_t, false>(); }
std::uint16_t SampleStream::readUInt16BigEndian() { return readValue<std::uint16_t, true>(); }
std::uint32_t SampleStream::readUInt32BigEndian() { return readValue<std::uint32_t, true>(); }

}  // namespace cw::audio
