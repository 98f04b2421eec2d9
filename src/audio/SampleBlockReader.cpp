/*
 * Turns a sample file into a block source. The constructor runs a SampleLoader for information
 * only and then picks one of three kinds from what it found. Stored samples are read from their
 * byte offset through a SampleStream. FLAC frames are decoded one at a time by a FlacReader and
 * handed out piece by piece. A wavetable's buffer is taken whole from the loader. open() builds
 * the chain of stream objects (memory or file stream, SampleStream, FlacReader) and resets the
 * read position; read, rewind and readStoredBytes rely on it having run for the stored and FLAC
 * kinds.
 */
#include "audio/SampleBlockReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "audio/MemoryStreamBuf.h"
#include "audio/SampleFormatError.h"
#include "audio/SampleLoader.h"
#include "base/FileBytes.h"
#include "base/TextConversion.h"

namespace cw::audio {

namespace {

// Runs a read step, turning the readers' failures into SampleReadError with the loader's text.
template <typename Step>
auto guarded(const std::filesystem::path& path, Step step) {
    // The step's result passes through unchanged, and exceptions of any other type propagate as
    // they are; only these two are recast as SampleReadError.
    try {
        return step();
    } catch (const SampleFormatError& error) {
        // A format error's text carries no file name, so the same text serves as both message and
        // cause.
        throw SampleReadError(error.what(), error.what());
    } catch (const StreamReadError& error) {
        // The message names the file and is built from the errno value; the cause is the system's
        // text for that errno alone.
        throw SampleReadError(
            base::toUtf8(SampleLoader::readErrorMessage(path, error.errorNumber())),
            std::strerror(error.errorNumber()));
    }
}

// Files up to this size are read whole, in one go.
constexpr std::uintmax_t kReadWhole = 4 * 1024 * 1024;

// The file's bytes when it is small; none when it is larger or cannot be read (the loader then
// opens it itself and reports why it cannot).
std::shared_ptr<const std::vector<std::uint8_t>> smallFileBytes(const std::filesystem::path& path) {
    auto bytes = base::smallFileBytes(path, kReadWhole);
    if (!bytes) return nullptr;
    // The bytes are held in a shared const vector, so readers made by sourceFrom reuse them
    // without another read of the file.
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
}

}  // namespace

SampleBlockReader::SampleBlockReader(std::filesystem::path path)
    : path_(std::move(path)), fileBytes_(smallFileBytes(path_)) {
    // When the bytes are in memory, the loader gets an empty path and reads the lent memory stream
    // instead, so the file is not opened a second time.
    SampleLoader loader(fileBytes_ ? std::filesystem::path() : path_);
    // The memory stream is declared here so that it lives through runToCompletion, which reads
    // from it.
    std::optional<MemoryIstream> memory;
    if (fileBytes_) loader.setLentStream(memory.emplace(*fileBytes_));
    loader.setInfoOnly(true);
    loader.runToCompletion();
    // Any status other than Done throws, carrying the loader's message and cause.
    if (loader.status() != tasks::TaskStatus::Done)
        throw SampleReadError(base::toUtf8(loader.message()), loader.failureCause());
    contents_.information = loader.information();
    contents_.metaData = loader.metaData();
    contents_.artist = loader.artist();
    contents_.chunks = loader.chunks();
    contents_.stored = loader.storedSamples();
    wavetableFrameSize_ = loader.wavetableFrameSize();
    // Stored samples take precedence: when a reader filled them, the kind is Stored, whatever the
    // information's kind says.
    if (contents_.stored.present) {
        kind_ = Kind::Stored;
        channels_ = contents_.stored.channels;
        sampleRate_ = contents_.stored.sampleRate;
    } else if (contents_.information.kind == SampleInfo::kFlac) {
        kind_ = Kind::Flac;
        channels_ = contents_.information.channels;
        sampleRate_ = contents_.information.sampleRate;
    } else {
        // A wavetable: small and of fixed size, decoded even for its information.
        kind_ = Kind::Held;
        contents_.buffer = loader.takeBuffer();
        channels_ = contents_.buffer.channels();
        sampleRate_ = contents_.buffer.sampleRate();
    }
    // A held buffer needs no stream. The other kinds open now, so a file that cannot be opened, or
    // a FLAC stream that fails at the start, throws from the constructor.
    if (kind_ != Kind::Held) open();
}

SampleBlockReader::SampleBlockReader(std::filesystem::path path,
                                     std::shared_ptr<const std::vector<std::uint8_t>> held,
                                     const StoredSamples& stored, std::uint64_t frame)
    : path_(std::move(path)),
      fileBytes_(std::move(held)),
      channels_(stored.channels),
      sampleRate_(stored.sampleRate),
      kind_(Kind::Stored) {
    // The skip is clamped to the stored frames, so frames cannot wrap below zero. For example,
    // 2-byte stereo samples started at frame 1000 move the offset forward by 4000 bytes and leave
    // 1000 fewer frames.
    const std::uint64_t skipped = std::min(frame, stored.frames);
    contents_.stored = stored;
    contents_.stored.offset +=
        skipped * std::uint64_t(stored.encoding.bytes) * std::uint64_t(stored.channels);
    contents_.stored.frames -= skipped;
    open();
}

SampleBlockReader::~SampleBlockReader() = default;

std::optional<std::uint64_t> SampleBlockReader::frames() const {
    if (kind_ != Kind::Stored) return std::nullopt;
    return contents_.stored.frames;
}

std::unique_ptr<SampleBlockSource> SampleBlockReader::sourceFrom(std::uint64_t frame) const {
    if (kind_ != Kind::Stored) return nullptr;
    // The new reader shares fileBytes_ and takes its own copy of the stored layout, and it opens
    // its own stream, so its position is independent of this one.
    return std::unique_ptr<SampleBlockSource>(
        new SampleBlockReader(path_, fileBytes_, contents_.stored, frame));
}

void SampleBlockReader::open() {
    guarded(path_, [&] {
        // These are torn down in order of dependency: the FlacReader uses the SampleStream, which
        // uses file_, and file_ is replaced just below.
        flacReader_.reset();
        stream_.reset();
        if (fileBytes_) {
            file_ = std::make_unique<MemoryIstream>(*fileBytes_);
        } else {
            // errno is cleared so that the value thrown belongs to this open alone.
            errno = 0;
            auto file = std::make_unique<std::ifstream>(path_, std::ios::binary);
            if (!file->is_open()) throw StreamReadError(errno);
            file_ = std::move(file);
        }
        stream_ = std::make_unique<SampleStream>(*file_);
        if (kind_ == Kind::Flac) {
            flacContents_ = {};
            flacReader_ = std::make_unique<FlacReader>(*stream_, flacContents_);
            flacReader_->read(true);
        } else {
            // Stored samples begin at their offset, so the stream is placed there before the first
            // read.
            stream_->seek(contents_.stored.offset);
        }
    });
    // The counters are reset only after the step succeeds; a throw leaves them as they were.
    framesRead_ = 0;
    frame_.clear();
    frameAt_ = 0;
}

void SampleBlockReader::rewind() {
    if (kind_ != Kind::Held) {
        open();
    } else {
        // A held buffer is rewound by moving its position back to the start; nothing is reopened.
        framesRead_ = 0;
    }
}

std::size_t SampleBlockReader::read(std::span<float> out) {
    if (kind_ == Kind::Held) return readHeld(out);
    return guarded(path_, [&] { return kind_ == Kind::Flac ? readFlac(out) : readStored(out); });
}

std::uint64_t SampleBlockReader::storedFramesFor(std::size_t capacity) const {
    const StoredSamples& stored = contents_.stored;
    // Division truncates to whole frames: a capacity of 7 samples with 2 channels gives 3 frames
    // (6 samples). framesRead_ never exceeds frames, so the subtraction does not wrap.
    return std::min<std::uint64_t>(capacity / std::size_t(stored.channels),
                                   stored.frames - framesRead_);
}

std::size_t SampleBlockReader::readStored(std::span<float> out) {
    const StoredSamples& stored = contents_.stored;
    const std::uint64_t frames = storedFramesFor(out.size());
    const std::size_t count = std::size_t(frames) * std::size_t(stored.channels);
    stream_->readSamples(out.first(count), stored.encoding);
    framesRead_ += frames;
    return count;
}

std::optional<SampleEncoding> SampleBlockReader::storedEncoding() const {
    if (kind_ != Kind::Stored) return std::nullopt;
    return contents_.stored.encoding;
}

std::size_t SampleBlockReader::readStoredBytes(std::span<std::uint8_t> out) {
    if (kind_ != Kind::Stored) return 0;
    return guarded(path_, [&] {
        const StoredSamples& stored = contents_.stored;
        const auto bytes = std::size_t(stored.encoding.bytes);
        // The capacity in samples is the byte count divided by the sample size: 100 bytes of
        // 3-byte samples give 33 samples, which is then cut down to whole frames.
        const std::uint64_t frames = storedFramesFor(out.size() / bytes);
        const std::size_t count = std::size_t(frames) * std::size_t(stored.channels);
        // A file cut short reads as zero bytes, as read() gives them.
        stream_->read(out.data(), count * bytes);
        framesRead_ += frames;
        return count;
    });
}

std::size_t SampleBlockReader::readFlac(std::span<float> out) {
    const auto channels = std::size_t(channels_);
    // The target is rounded down to a multiple of the channel count: room for 10 floats with 3
    // channels gives 9.
    const std::size_t wanted = out.size() / channels * channels;
    std::size_t done = 0;
    while (done < wanted) {
        if (frameAt_ == frame_.size()) {
            frameAt_ = 0;
            // When the FlacReader yields no further frame, the loop stops and returns what was
            // copied, which is 0 at the end.
            if (!flacReader_->readFrame(frame_)) break;
        }
        // A decoded frame may span several calls; frameAt_ records where the next call resumes
        // within it.
        const std::size_t count = std::min(wanted - done, frame_.size() - frameAt_);
        std::copy_n(frame_.begin() + std::ptrdiff_t(frameAt_), count,
                    out.begin() + std::ptrdiff_t(done));
        frameAt_ += count;
        done += count;
    }
    return done;
}

std::size_t SampleBlockReader::readHeld(std::span<float> out) {
    const auto samples = contents_.buffer.samples();
    // Taking the maximum with 1 keeps the division below from dividing by zero when the buffer has
    // no channels.
    const auto channels = std::size_t(std::max(channels_, 1));
    const std::size_t at = std::size_t(framesRead_) * channels;
    // For an empty buffer, samples has size 0 and at is 0, so count is 0 and the read reports the
    // end.
    const std::size_t count = std::min(out.size() / channels * channels, samples.size() - at);
    std::copy_n(samples.begin() + std::ptrdiff_t(at), count, out.begin());
    framesRead_ += count / channels;
    return count;
}

}  // namespace cw::audio
