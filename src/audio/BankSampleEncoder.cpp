#include "audio/BankSampleEncoder.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "audio/FlacFrameNumber.h"
#include "audio/FourCC.h"
#include "audio/SampleQuantiser.h"
#include "base/ByteOrder.h"
#include "base/Md5.h"
#include "base/TextConversion.h"

// Exported by libFLAC (1.1.3 and later) but declared only in its internal headers: the
// segments' encoders leave the MD5 signature to the code that sees the whole signal.
extern "C" FLAC_API FLAC__bool FLAC__stream_encoder_set_do_md5(FLAC__StreamEncoder* encoder,
                                                               FLAC__bool value);

namespace cw::audio {

namespace {

constexpr int kCompressionLevel = 5;
constexpr std::uint32_t kDeclaredBitsPerSample = 24;
// Samples per block read and encoded: 64 KB of floats.
constexpr std::size_t kBlockSamples = 16384;
constexpr std::int32_t kGainRecordVersion = 1;
constexpr double kTwoTo32 = 4294967296.0;

struct EncoderDelete {
    void operator()(FLAC__StreamEncoder* encoder) const { FLAC__stream_encoder_delete(encoder); }
};
using Encoder = std::unique_ptr<FLAC__StreamEncoder, EncoderDelete>;

struct BlockDelete {
    void operator()(FLAC__StreamMetadata* block) const { FLAC__metadata_object_delete(block); }
};
using Block = std::unique_ptr<FLAC__StreamMetadata, BlockDelete>;

// A double truncated toward zero and wrapped into 32 bits the way a C cast of an in-range value
// would; values that are not finite give 0 instead of undefined behaviour.
std::uint32_t truncatedUint32(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double limit = 9.0e18;
    return std::uint32_t(std::int64_t(std::clamp(std::trunc(value), -limit, limit)));
}

void appendUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[4];
    base::storeLittleEndian(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

// The smallest and largest frame written.
struct FrameSizes {
    std::uint32_t smallest = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t largest = 0;
    void note(std::size_t bytes) {
        smallest = std::min(smallest, std::uint32_t(bytes));
        largest = std::max(largest, std::uint32_t(bytes));
    }
    void note(const FrameSizes& other) {
        smallest = std::min(smallest, other.smallest);
        largest = std::max(largest, other.largest);
    }
};

// The encoder's output on its way into a SpillBuffer. Without an author, the Vorbis comment
// block libFLAC always writes (with only its vendor string when given none) is left out as it
// goes by, the last-block flag moving to the block before it when it was the last one. The
// encoder keeps its own idea of positions; only STREAMINFO, in front of the dropped block, is
// written again at the end, and no seek table refers to byte offsets, so the frames stay valid.
class FlacOutput {
public:
    FlacOutput(base::SpillBuffer& out, bool dropVorbisComment)
        : out_(out), collecting_(dropVorbisComment) {}

    static FLAC__StreamEncoderWriteStatus write(const FLAC__StreamEncoder*,
                                                const FLAC__byte buffer[], size_t bytes,
                                                uint32_t samples, uint32_t, void* self) {
        try {
            auto& output = *static_cast<FlacOutput*>(self);
            if (samples > 0) output.frameSizes_.note(bytes);
            output.write(buffer, bytes);
        } catch (const std::exception&) {
            return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
        }
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }

    static FLAC__StreamEncoderSeekStatus seek(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                              void* self) {
        try {
            auto& output = *static_cast<FlacOutput*>(self);
            output.flushCollected();
            if (offset > output.end_) return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
            output.position_ = offset;
        } catch (const std::exception&) {
            return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
        }
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    }

    static FLAC__StreamEncoderTellStatus tell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                              void* self) {
        *offset = static_cast<FlacOutput*>(self)->position_;
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }

    const FrameSizes& frameSizes() const { return frameSizes_; }

    // Writes out what is still held back (only a stream cut short leaves anything).
    void flushCollected() {
        if (!collecting_) return;
        collecting_ = false;
        emit(0, collected_.data(), collected_.size());
        collected_ = {};
    }

private:
    static constexpr std::uint8_t kLastBlockFlag = 0x80;
    static constexpr std::uint64_t kMarkerSize = 4;
    static constexpr std::uint64_t kHeaderSize = 4;

    void write(const std::uint8_t* bytes, std::size_t count) {
        if (collecting_ && position_ != collected_.size()) flushCollected();
        if (collecting_) {
            collected_.insert(collected_.end(), bytes, bytes + count);
            position_ += count;
            end_ = std::max(end_, position_);
            if (locateComment()) flushCollected();
            return;
        }
        emit(position_, bytes, count);
        position_ += count;
        end_ = std::max(end_, position_);
    }

    // Finds the first Vorbis comment block after the first block in the bytes collected so
    // far; true once it is known whether and where there is one.
    bool locateComment() {
        std::uint64_t previous = 0;
        for (std::uint64_t at = kMarkerSize; at + kHeaderSize <= collected_.size();) {
            const std::uint8_t flags = collected_[at];
            const std::uint64_t length = std::uint64_t(collected_[at + 1]) << 16 |
                                         std::uint64_t(collected_[at + 2]) << 8 |
                                         collected_[at + 3];
            const std::uint64_t end = at + kHeaderSize + length;
            const bool last = (flags & kLastBlockFlag) != 0;
            if ((flags & ~kLastBlockFlag) == FLAC__METADATA_TYPE_VORBIS_COMMENT && previous != 0) {
                dropStart_ = at;
                dropEnd_ = end;
                if (last) flagAt_ = previous;
                return true;
            }
            if (last) return true;
            previous = at;
            at = end;
        }
        return false;
    }

    // Writes bytes that the encoder put at `from` to where they go without the dropped block.
    void emit(std::uint64_t from, const std::uint8_t* bytes, std::size_t count) {
        const std::uint64_t to = from + count;
        const auto part = [&](std::uint64_t start, std::uint64_t end, std::uint64_t shift) {
            if (start >= end) return;
            out_.seek(start - shift);
            out_.write(bytes + (start - from), std::size_t(end - start));
            if (flagAt_ >= start && flagAt_ < end) {
                const std::uint8_t flags = bytes[flagAt_ - from] | kLastBlockFlag;
                out_.seek(flagAt_ - shift);
                out_.write(&flags, 1);
            }
        };
        part(from, std::min(to, dropStart_), 0);
        part(std::max(from, dropEnd_), to, dropEnd_ - dropStart_);
    }

    base::SpillBuffer& out_;
    FrameSizes frameSizes_;
    bool collecting_;
    std::vector<std::uint8_t> collected_;  // the stream's first bytes, until the block is found
    std::uint64_t position_ = 0;           // where the encoder writes, in its own positions
    std::uint64_t end_ = 0;
    std::uint64_t dropStart_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t dropEnd_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t flagAt_ = std::numeric_limits<std::uint64_t>::max();
};

// The samples of a decoded buffer, handed out a block at a time.
class BufferSource : public SampleBlockSource {
public:
    explicit BufferSource(const SampleBuffer& buffer, std::uint64_t firstFrame = 0)
        : buffer_(buffer),
          start_(std::min<std::size_t>(std::size_t(firstFrame) * channelCount(buffer),
                                       buffer.samples().size())),
          at_(start_) {}
    std::int32_t channels() const override { return buffer_.channels(); }
    float sampleRate() const override { return buffer_.sampleRate(); }
    std::size_t read(std::span<float> out) override {
        const auto samples = buffer_.samples();
        const auto channels = std::size_t(std::max(buffer_.channels(), 1));
        const std::size_t count = std::min(out.size() / channels * channels, samples.size() - at_);
        std::copy_n(samples.begin() + std::ptrdiff_t(at_), count, out.begin());
        at_ += count;
        return count;
    }
    void rewind() override { at_ = start_; }
    std::optional<std::uint64_t> frames() const override {
        return (buffer_.samples().size() - start_) / channelCount(buffer_);
    }
    std::unique_ptr<SampleBlockSource> sourceFrom(std::uint64_t frame) const override {
        return std::make_unique<BufferSource>(buffer_, start_ / channelCount(buffer_) + frame);
    }

private:
    static std::size_t channelCount(const SampleBuffer& buffer) {
        return std::size_t(std::max(buffer.channels(), 1));
    }

    const SampleBuffer& buffer_;
    std::size_t start_;
    std::size_t at_;
};

Block artistComment(std::u16string_view author) {
    Block block(FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT));
    if (!block) return nullptr;
    const std::string value = base::toUtf8(author);
    FLAC__StreamMetadata_VorbisComment_Entry entry;
    if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, "ARTIST",
                                                                        value.c_str())) {
        return nullptr;
    }
    // Without copying, the block takes the entry's memory over.
    if (!FLAC__metadata_object_vorbiscomment_append_comment(block.get(), entry, false)) {
        std::free(entry.entry);
        return nullptr;
    }
    return block;
}

// An application block for a four-character code; its id holds the code's bytes reversed.
Block applicationBlock(std::uint32_t code, std::span<const std::uint8_t> payload) {
    Block block(FLAC__metadata_object_new(FLAC__METADATA_TYPE_APPLICATION));
    if (!block) return nullptr;
    base::storeLittleEndian(block->data.application.id, code);
    // libFLAC copies from a non-const pointer but does not write through it.
    auto* data = const_cast<FLAC__byte*>(payload.data());
    if (!FLAC__metadata_object_application_set_data(block.get(), data, unsigned(payload.size()),
                                                    true)) {
        return nullptr;
    }
    return block;
}

std::vector<std::uint8_t> gainRecord(float peak) {
    std::vector<std::uint8_t> payload(8);
    base::storeLittleEndian(payload.data(), kGainRecordVersion);
    base::storeLittleEndian(payload.data() + 4, peak);
    return payload;
}

class BlockList {
public:
    // False when libFLAC could not allocate the block.
    bool add(Block block) {
        if (!block) return false;
        pointers_.push_back(block.get());
        blocks_.push_back(std::move(block));
        return true;
    }
    FLAC__StreamMetadata** data() { return pointers_.data(); }
    unsigned size() const { return unsigned(pointers_.size()); }

private:
    std::vector<Block> blocks_;
    std::vector<FLAC__StreamMetadata*> pointers_;
};

bool addMetadataBlocks(BlockList& blocks, float sampleRate, const SampleMetaData& metaData,
                       std::u16string_view author, std::span<const ChunkRecord> chunks,
                       float peak) {
    if (!author.empty() && !blocks.add(artistComment(author))) return false;
    if (metaData.source != SampleMetaData::kSourceNone &&
        !blocks.add(applicationBlock(fourCC("smpl"), smplChunkData(metaData, sampleRate)))) {
        return false;
    }
    if (metaData.source == SampleMetaData::kSourceVqxs &&
        !blocks.add(applicationBlock(fourCC("vQxS"), metaData.toVqxs()))) {
        return false;
    }
    for (const ChunkRecord& chunk : chunks) {
        if (!blocks.add(applicationBlock(chunk.code, chunk.data))) return false;
    }
    if (peak != 0.0f && !blocks.add(applicationBlock(fourCC("vQxM"), gainRecord(peak))))
        return false;
    return true;
}

bool configure(FLAC__StreamEncoder* encoder, std::int32_t channels, float rate,
               std::uint64_t frames) {
    if (!(rate >= 1.0f && rate < 4294967296.0f) || channels < 1) return false;
    return FLAC__stream_encoder_set_compression_level(encoder, kCompressionLevel) &&
           FLAC__stream_encoder_set_channels(encoder, unsigned(channels)) &&
           FLAC__stream_encoder_set_bits_per_sample(encoder, kDeclaredBitsPerSample) &&
           FLAC__stream_encoder_set_sample_rate(encoder, std::uint32_t(rate)) &&
           FLAC__stream_encoder_set_total_samples_estimate(encoder, frames);
}

// A block of whole frames read from a source, for its peak or quantised for the encoder. A
// source that hands out its stored bytes is read as stored, and the peak and the quantised
// values are taken from those bytes, which gives the same values as from its floats. None of
// the buffers is zero-filled, so a short sample touches only the memory it uses.
class Blocks {
public:
    explicit Blocks(const SampleBlockSource& source)
        : size_(kBlockSamples / std::size_t(source.channels()) * std::size_t(source.channels())),
          encoding_(source.storedEncoding()),
          quantisedStore_(std::make_unique_for_overwrite<FLAC__int32[]>(size_)) {
        if (encoding_) {
            storedStore_ =
                std::make_unique_for_overwrite<std::uint8_t[]>(size_ * std::size_t(encoding_->bytes));
        } else {
            sampleStore_ = std::make_unique_for_overwrite<float[]>(size_);
        }
    }

    // Samples in a whole block.
    std::size_t size() const { return size_; }

    // Reads at most `samples` samples (whole frames, at most size()) and takes the largest
    // magnitude among them and `peak`; returns how many were read, 0 at the end.
    std::size_t readPeak(SampleBlockSource& source, std::size_t samples, float& peak) {
        if (encoding_) {
            const std::size_t count = source.readStoredBytes(storedBytes(samples));
            peak = storedPeakMagnitude(storedStore_.get(), count, *encoding_, peak);
            return count;
        }
        const std::size_t count = source.read(std::span(sampleStore_.get(), samples));
        peak = peakMagnitude(std::span(sampleStore_.get(), count), peak);
        return count;
    }

    // Reads at most `samples` samples and quantises them; the quantised samples, none at the
    // end.
    std::span<const FLAC__int32> readQuantised(SampleBlockSource& source, std::size_t samples,
                                               double gain) {
        std::size_t count;
        if (encoding_) {
            count = source.readStoredBytes(storedBytes(samples));
            quantiseStoredTo24Bits(storedStore_.get(), count, *encoding_, gain,
                                   quantisedStore_.get());
        } else {
            count = source.read(std::span(sampleStore_.get(), samples));
            quantiseTo24Bits(std::span(sampleStore_.get(), count), gain, quantisedStore_.get());
        }
        return {quantisedStore_.get(), count};
    }

private:
    std::span<std::uint8_t> storedBytes(std::size_t samples) {
        return {storedStore_.get(), std::min(samples, size_) * std::size_t(encoding_->bytes)};
    }

    std::size_t size_;
    std::optional<SampleEncoding> encoding_;
    std::unique_ptr<float[]> sampleStore_;
    std::unique_ptr<std::uint8_t[]> storedStore_;
    std::unique_ptr<FLAC__int32[]> quantisedStore_;
};

// STREAMINFO's fields, from the start of the stream: "fLaC", the block header, then the data.
constexpr std::uint64_t kStreamInfo = 8;
constexpr std::uint64_t kFrameSizesAt = kStreamInfo + 4;
constexpr std::uint64_t kFormatAt = kStreamInfo + 10;
constexpr std::uint64_t kMd5At = kStreamInfo + 18;

// Writes the MD5 signature into a finished stream's STREAMINFO and returns to its end.
void writeMd5(base::SpillBuffer& out, const base::Md5::Digest& md5) {
    out.seek(kMd5At);
    out.write(md5.data(), md5.size());
    out.seek(out.size());
}

struct Scan {
    float peak = 0.0f;
    std::uint64_t frames = 0;
};

Scan scan(SampleBlockSource& source, Blocks& blocks) {
    Scan result;
    while (const std::size_t count = blocks.readPeak(source, blocks.size(), result.peak))
        result.frames += count / std::size_t(source.channels());
    return result;
}

// Quantises and encodes the source from its start, taking the stream's MD5 signature over the
// quantised samples on the way (libFLAC's own would convert them to bytes once more); the
// number of frames it gave.
std::uint64_t encodeSamples(FLAC__StreamEncoder* encoder, SampleBlockSource& source, Blocks& blocks,
                            float peak, base::Md5& md5, std::string& failure) {
    const auto channels = std::size_t(source.channels());
    const double gain = 1.0 / double(peak);
    const auto md5Bytes = std::make_unique_for_overwrite<std::uint8_t[]>(blocks.size() * 3);
    std::uint64_t frames = 0;
    source.rewind();
    while (true) {
        const auto quantised = blocks.readQuantised(source, blocks.size(), gain);
        if (quantised.empty()) break;
        packLow24Bits(quantised, md5Bytes.get());
        md5.update(std::span(md5Bytes.get(), quantised.size() * 3));
        if (!FLAC__stream_encoder_process_interleaved(encoder, quantised.data(),
                                                      unsigned(quantised.size() / channels))) {
            failure = FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(encoder)];
            break;
        }
        frames += quantised.size() / channels;
    }
    return frames;
}

// --- One long sample on several encoders ---------------------------------------------------

constexpr std::uint64_t kFlacBlockSize = 4096;
// One segment's encoding: its frames (the first segment's with the stream's header in front),
// the bytes the stream's MD5 is taken over, and its frame sizes.
struct Segment {
    std::vector<std::uint8_t> flac;
    std::vector<std::uint8_t> md5Input;
    FrameSizes frameSizes;
};

// The frames of a segment after the first one, renumbered on the way in; the stream's header
// that its encoder writes too is dropped.
class SegmentFrames {
public:
    SegmentFrames(Segment& segment, std::uint32_t firstNumber)
        : segment_(segment), next_(firstNumber) {}

    static FLAC__StreamEncoderWriteStatus write(const FLAC__StreamEncoder*,
                                                const FLAC__byte buffer[], size_t bytes,
                                                uint32_t samples, uint32_t, void* self) {
        auto& frames = *static_cast<SegmentFrames*>(self);
        if (samples == 0) return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
        try {
            std::vector<std::uint8_t>& out = frames.segment_.flac;
            const std::size_t before = out.size();
            appendRenumberedFrame(std::span(buffer, bytes), frames.next_++, out);
            frames.segment_.frameSizes.note(out.size() - before);
        } catch (const std::exception&) {
            return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
        }
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }

private:
    Segment& segment_;
    std::uint32_t next_;
};

void appendMd5Input(std::span<const FLAC__int32> samples, std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    out.resize(start + samples.size() * 3);
    packLow24Bits(samples, out.data() + start);
}

// Reads `frames` frames from `source` a block at a time: `readBlock(samples)` reads at most
// that many samples and returns how many it read. Throws when the source ends early (the file
// changed while it was read).
template <typename ReadBlock>
void readFrames(SampleBlockSource& source, std::uint64_t frames, std::size_t blockSamples,
                ReadBlock readBlock) {
    const auto channels = std::uint64_t(source.channels());
    std::uint64_t left = frames;
    while (left > 0) {
        const auto wanted = std::size_t(std::min<std::uint64_t>(blockSamples / channels, left));
        const std::size_t count = readBlock(wanted * std::size_t(channels));
        if (count == 0) throw SampleEncodingError("encode", "the sample changed while it was read");
        left -= count / channels;
    }
}

class SegmentedEncoding {
public:
    SegmentedEncoding(SampleBlockSource& source, std::uint64_t frames, std::uint64_t segmentFrames,
                      base::JobQueue& helpers)
        : source_(source),
          channels_(source.channels()),
          rate_(source.sampleRate()),
          frames_(frames),
          segmentFrames_(segmentFrames),
          segments_(std::size_t((frames + segmentFrames - 1) / segmentFrames)),
          helpers_(helpers) {}

    // The peak of the whole sample, each segment scanned as a job of its own.
    float peak() {
        std::vector<float> peaks(segments_, 0.0f);
        base::JobGroup jobs(helpers_);
        for (std::size_t k = 0; k < segments_; ++k) {
            jobs.post([this, k, &peaks] {
                const auto source = source_.sourceFrom(firstFrame(k));
                Blocks blocks(*source);
                readFrames(*source, framesIn(k), blocks.size(), [&](std::size_t samples) {
                    return blocks.readPeak(*source, samples, peaks[k]);
                });
            });
        }
        jobs.waitAll();
        return *std::max_element(peaks.begin(), peaks.end());
    }

    // Encodes every segment and writes the stream to `out`; `metadata` goes to the first.
    void encode(float peak, BlockList& metadata, bool dropVorbisComment, base::SpillBuffer& out) {
        std::vector<Segment> done(segments_);
        base::Md5 md5;
        FrameSizes frameSizes;
        {
            base::JobGroup jobs(helpers_);
            // Segments made but not yet written stay few, whatever the sample's length.
            const std::size_t ahead = std::max<std::size_t>(2, 2 * helpers_.parallelism());
            std::size_t posted = 0;
            for (std::size_t k = 0; k < segments_; ++k) {
                for (; posted < segments_ && posted < k + ahead; ++posted) {
                    jobs.post([&, posted] {
                        done[posted] = encodeSegment(posted, peak, metadata, dropVorbisComment);
                    });
                }
                jobs.wait(k);
                Segment segment = std::move(done[k]);
                out.write(segment.flac.data(), segment.flac.size());
                md5.update(segment.md5Input);
                frameSizes.note(segment.frameSizes);
            }
        }
        completeStreamInfo(out, frameSizes, md5.finish());
    }

private:
    std::uint64_t firstFrame(std::size_t k) const { return std::uint64_t(k) * segmentFrames_; }
    std::uint64_t framesIn(std::size_t k) const {
        return std::min(segmentFrames_, frames_ - firstFrame(k));
    }

    Segment encodeSegment(std::size_t k, float peak, BlockList& metadata,
                          bool dropVorbisComment) const {
        Segment segment;
        segment.md5Input.reserve(std::size_t(framesIn(k)) * std::size_t(channels_) * 3);
        Encoder encoder(FLAC__stream_encoder_new());
        if (!encoder) throw SampleEncodingError("allocate", "out of memory");
        if (!configure(encoder.get(), channels_, rate_, frames_) ||
            !FLAC__stream_encoder_set_do_md5(encoder.get(), false)) {
            throw SampleEncodingError("configure", "unsupported format");
        }
        // Only the first segment's header is kept, so only it carries the metadata.
        base::SpillBuffer header({}, std::numeric_limits<std::size_t>::max());
        FlacOutput output(header, dropVorbisComment);
        SegmentFrames frames(segment, std::uint32_t(firstFrame(k) / kFlacBlockSize));
        FLAC__StreamEncoderInitStatus init;
        if (k == 0) {
            if (metadata.size() > 0 &&
                !FLAC__stream_encoder_set_metadata(encoder.get(), metadata.data(), metadata.size()))
                throw SampleEncodingError("metadata", "refused");
            init =
                FLAC__stream_encoder_init_stream(encoder.get(), FlacOutput::write, FlacOutput::seek,
                                                 FlacOutput::tell, nullptr, &output);
        } else {
            init = FLAC__stream_encoder_init_stream(encoder.get(), SegmentFrames::write, nullptr,
                                                    nullptr, nullptr, &frames);
        }
        if (init != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
            throw SampleEncodingError("init", FLAC__StreamEncoderInitStatusString[init]);

        const auto source = source_.sourceFrom(firstFrame(k));
        Blocks blocks(*source);
        const double gain = 1.0 / double(peak == 0.0f ? 1.0f : peak);
        bool failed = false;
        readFrames(*source, framesIn(k), blocks.size(), [&](std::size_t samples) {
            const auto quantised = blocks.readQuantised(*source, samples, gain);
            if (failed) return quantised.size();
            appendMd5Input(quantised, segment.md5Input);
            failed = !FLAC__stream_encoder_process_interleaved(
                encoder.get(), quantised.data(), unsigned(quantised.size() / std::size_t(channels_)));
            return quantised.size();
        });
        // finish must run whatever happened, to release the encoder's state.
        const std::string state =
            FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(encoder.get())];
        const bool finished = FLAC__stream_encoder_finish(encoder.get());
        if (failed) throw SampleEncodingError("encode", state);
        if (!finished) {
            throw SampleEncodingError(
                "finish",
                FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(encoder.get())]);
        }
        if (k == 0) {
            output.flushCollected();
            std::vector<std::uint8_t> stream = header.takeMemory();
            stream.insert(stream.end(), segment.flac.begin(), segment.flac.end());
            segment.flac = std::move(stream);
            segment.frameSizes = output.frameSizes();
        }
        return segment;
    }

    // Writes what only the whole stream knows into its STREAMINFO: the frame sizes, the length
    // and the MD5 signature.
    void completeStreamInfo(base::SpillBuffer& out, const FrameSizes& sizes,
                            const base::Md5::Digest& md5) const {
        std::uint8_t frameSizes[6];
        for (int i = 0; i < 3; ++i) {
            frameSizes[i] = std::uint8_t(sizes.smallest >> (16 - 8 * i));
            frameSizes[3 + i] = std::uint8_t(sizes.largest >> (16 - 8 * i));
        }
        out.seek(kFrameSizesAt);
        out.write(frameSizes, sizeof frameSizes);
        const std::uint64_t format = std::uint64_t(std::uint32_t(rate_)) << 44 |
                                     std::uint64_t(channels_ - 1) << 41 |
                                     std::uint64_t(kDeclaredBitsPerSample - 1) << 36 | frames_;
        std::uint8_t formatBytes[8];
        for (int i = 0; i < 8; ++i) formatBytes[i] = std::uint8_t(format >> (56 - 8 * i));
        out.seek(kFormatAt);
        out.write(formatBytes, sizeof formatBytes);
        writeMd5(out, md5);
    }

    SampleBlockSource& source_;
    std::int32_t channels_;
    float rate_;
    std::uint64_t frames_;
    std::uint64_t segmentFrames_;
    std::size_t segments_;
    base::JobQueue& helpers_;
};

// The segment length to use for the source, or 0 for one encoder: the libFLAC version must
// be the one whose frames are known not to depend on each other, the source must be readable
// from any frame, its format one libFLAC takes in blocks of kFlacBlockSize frames, and it
// must be longer than one segment.
std::uint64_t segmentLength(SampleBlockSource& source, std::uint64_t wanted) {
    wanted = wanted / kFlacBlockSize * kFlacBlockSize;
    const std::optional<std::uint64_t> frames = source.frames();
    if (wanted == 0 || !frames || *frames <= wanted || *frames >= (std::uint64_t(1) << 36) ||
        std::string_view(FLAC__VERSION_STRING) != kSegmentedFlacVersion || !source.sourceFrom(0)) {
        return 0;
    }
    // The block size is settled when an encoder starts; a format libFLAC refuses is left to
    // one encoder, which reports it.
    Encoder probe(FLAC__stream_encoder_new());
    const auto discard = [](const FLAC__StreamEncoder*, const FLAC__byte[], size_t, uint32_t,
                            uint32_t, void*) { return FLAC__STREAM_ENCODER_WRITE_STATUS_OK; };
    return probe && configure(probe.get(), source.channels(), source.sampleRate(), *frames) &&
                   FLAC__stream_encoder_init_stream(probe.get(), discard, nullptr, nullptr, nullptr,
                                                    nullptr) ==
                       FLAC__STREAM_ENCODER_INIT_STATUS_OK &&
                   FLAC__stream_encoder_get_blocksize(probe.get()) == kFlacBlockSize
               ? wanted
               : 0;
}

}  // namespace

std::vector<std::uint8_t> smplChunkData(const SampleMetaData& metaData, float sampleRate) {
    const bool hasLoop = metaData.loopMode != SampleMetaData::kNoLoop;
    const double unityNote = std::floor(metaData.rootKey);
    std::vector<std::uint8_t> data;
    data.reserve(60);
    appendUint32(data, 0);  // manufacturer
    appendUint32(data, 0);  // product
    appendUint32(data, sampleRate > 0.0f ? truncatedUint32(1.0e9 / sampleRate) : 0);
    appendUint32(data, truncatedUint32(unityNote));
    appendUint32(data, truncatedUint32((metaData.rootKey - unityNote) * kTwoTo32));
    appendUint32(data, 0);  // SMPTE format
    appendUint32(data, 0);  // SMPTE offset
    appendUint32(data, hasLoop ? 1 : 0);
    appendUint32(data, 0);  // sampler data length
    if (hasLoop) {
        const double end = metaData.loopEnd - (metaData.loopStart - std::floor(metaData.loopStart));
        appendUint32(data, 0);  // cue point id
        appendUint32(data, std::uint32_t(metaData.loopMode));
        appendUint32(data, truncatedUint32(std::floor(metaData.loopStart)));
        appendUint32(data, truncatedUint32(end));
        appendUint32(data, truncatedUint32((end - std::floor(end)) * kTwoTo32));
        appendUint32(data, 0);  // play count
    }
    return data;
}

void encodeSampleForBank(SampleBlockSource& source, const SampleMetaData& metaData,
                         std::u16string_view author, std::span<const ChunkRecord> chunks,
                         base::SpillBuffer& out, const BankEncoding& encoding) {
    const std::int32_t channels = source.channels();
    const float rate = source.sampleRate();
    if (!(rate >= 1.0f && rate < 4294967296.0f) || channels < 1) {
        throw SampleEncodingError("configure", "unsupported format (" + std::to_string(channels) +
                                                   " channels, " + std::to_string(rate) + " Hz)");
    }
    if (const std::uint64_t segmentFrames = segmentLength(source, encoding.segmentFrames)) {
        base::JobQueue inline_;
        SegmentedEncoding segmented(source, *source.frames(), segmentFrames,
                                    encoding.helpers ? *encoding.helpers : inline_);
        const float peak = segmented.peak();
        BlockList metadata;
        if (!addMetadataBlocks(metadata, rate, metaData, author, chunks, peak))
            throw SampleEncodingError("metadata", "out of memory");
        segmented.encode(peak, metadata, author.empty(), out);
        return;
    }
    // The first pass finds the peak (and the length), the second scales by it.
    Blocks blocks(source);
    const Scan scanned = scan(source, blocks);

    // The output goes before the encoder, which writes to it while it is deleted.
    FlacOutput output(out, author.empty());
    Encoder encoder(FLAC__stream_encoder_new());
    if (!encoder) throw SampleEncodingError("allocate", "out of memory");
    auto state = [&] {
        return std::string(
            FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(encoder.get())]);
    };
    if (!configure(encoder.get(), channels, rate, scanned.frames) ||
        !FLAC__stream_encoder_set_do_md5(encoder.get(), false)) {
        throw SampleEncodingError("configure", "unsupported format (" + std::to_string(channels) +
                                                   " channels, " + std::to_string(rate) + " Hz)");
    }
    BlockList metadata;
    if (!addMetadataBlocks(metadata, rate, metaData, author, chunks, scanned.peak))
        throw SampleEncodingError("metadata", "out of memory");
    if (metadata.size() > 0 &&
        !FLAC__stream_encoder_set_metadata(encoder.get(), metadata.data(), metadata.size())) {
        throw SampleEncodingError("metadata", state());
    }

    const FLAC__StreamEncoderInitStatus init = FLAC__stream_encoder_init_stream(
        encoder.get(), FlacOutput::write, FlacOutput::seek, FlacOutput::tell, nullptr, &output);
    if (init != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
        throw SampleEncodingError("init", FLAC__StreamEncoderInitStatusString[init]);
    std::string encodeFailure;
    base::Md5 md5;
    const std::uint64_t frames =
        encodeSamples(encoder.get(), source, blocks, scanned.peak == 0.0f ? 1.0f : scanned.peak,
                      md5, encodeFailure);
    // finish must run whatever happened, to release the encoder's state.
    const bool finished = FLAC__stream_encoder_finish(encoder.get());
    if (!encodeFailure.empty()) throw SampleEncodingError("encode", encodeFailure);
    if (!finished) throw SampleEncodingError("finish", state());
    // A file that changed between the two passes would be stored scaled by a wrong peak.
    if (frames != scanned.frames)
        throw SampleEncodingError("encode", "the sample changed while it was read");
    output.flushCollected();
    writeMd5(out, md5.finish());
}

std::vector<std::uint8_t> encodeSampleForBank(const SampleBuffer& buffer,
                                              [[maybe_unused]] std::int32_t sourceBitsPerSample,
                                              const SampleMetaData& metaData,
                                              std::u16string_view author,
                                              std::span<const ChunkRecord> chunks,
                                              const BankEncoding& encoding) {
    // The quantiser always scales to 24-bit full scale, so the source's depth is not needed:
    // the stream declares 24 bits whatever the source had.
    BufferSource source(buffer);
    base::SpillBuffer out({}, std::numeric_limits<std::size_t>::max());
    encodeSampleForBank(source, metaData, author, chunks, out, encoding);
    return out.takeMemory();
}

}  // namespace cw::audio
