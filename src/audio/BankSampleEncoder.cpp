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
#include <string>

#include "audio/FourCC.h"
#include "audio/SampleQuantiser.h"
#include "base/ByteOrder.h"
#include "base/TextConversion.h"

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
                                                const FLAC__byte buffer[], size_t bytes, uint32_t,
                                                uint32_t, void* self) {
        try {
            static_cast<FlacOutput*>(self)->write(buffer, bytes);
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
    explicit BufferSource(const SampleBuffer& buffer) : buffer_(buffer) {}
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
    void rewind() override { at_ = 0; }

private:
    const SampleBuffer& buffer_;
    std::size_t at_ = 0;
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

// Samples of whole frames: the block the source fills and the quantised copy the encoder gets.
struct Blocks {
    explicit Blocks(std::size_t channels)
        : samples(kBlockSamples / channels * channels), quantised(samples.size()) {}
    std::vector<float> samples;
    std::vector<FLAC__int32> quantised;
};

struct Scan {
    float peak = 0.0f;
    std::uint64_t frames = 0;
};

Scan scan(SampleBlockSource& source, Blocks& blocks) {
    Scan result;
    while (const std::size_t count = source.read(blocks.samples)) {
        result.peak = peakMagnitude(std::span(blocks.samples).first(count), result.peak);
        result.frames += count / std::size_t(source.channels());
    }
    return result;
}

// Quantises and encodes the source from its start; the number of frames it gave.
std::uint64_t encodeSamples(FLAC__StreamEncoder* encoder, SampleBlockSource& source, Blocks& blocks,
                            float peak, std::string& failure) {
    const auto channels = std::size_t(source.channels());
    const double gain = 1.0 / double(peak);
    std::uint64_t frames = 0;
    source.rewind();
    while (const std::size_t count = source.read(blocks.samples)) {
        quantiseTo24Bits(std::span(blocks.samples).first(count), gain, blocks.quantised.data());
        if (!FLAC__stream_encoder_process_interleaved(encoder, blocks.quantised.data(),
                                                      unsigned(count / channels))) {
            failure = FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(encoder)];
            break;
        }
        frames += count / channels;
    }
    return frames;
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
                         base::SpillBuffer& out) {
    const std::int32_t channels = source.channels();
    const float rate = source.sampleRate();
    if (!(rate >= 1.0f && rate < 4294967296.0f) || channels < 1) {
        throw SampleEncodingError("configure", "unsupported format (" + std::to_string(channels) +
                                                   " channels, " + std::to_string(rate) + " Hz)");
    }
    // The first pass finds the peak (and the length), the second scales by it.
    Blocks blocks{std::size_t(channels)};
    const Scan scanned = scan(source, blocks);

    // The output goes before the encoder, which writes to it while it is deleted.
    FlacOutput output(out, author.empty());
    Encoder encoder(FLAC__stream_encoder_new());
    if (!encoder) throw SampleEncodingError("allocate", "out of memory");
    auto state = [&] {
        return std::string(
            FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(encoder.get())]);
    };
    if (!configure(encoder.get(), channels, rate, scanned.frames)) {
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
    const std::uint64_t frames = encodeSamples(
        encoder.get(), source, blocks, scanned.peak == 0.0f ? 1.0f : scanned.peak, encodeFailure);
    // finish must run whatever happened, to release the encoder's state.
    const bool finished = FLAC__stream_encoder_finish(encoder.get());
    if (!encodeFailure.empty()) throw SampleEncodingError("encode", encodeFailure);
    if (!finished) throw SampleEncodingError("finish", state());
    // A file that changed between the two passes would be stored scaled by a wrong peak.
    if (frames != scanned.frames)
        throw SampleEncodingError("encode", "the sample changed while it was read");
    output.flushCollected();
}

std::vector<std::uint8_t> encodeSampleForBank(const SampleBuffer& buffer,
                                              [[maybe_unused]] std::int32_t sourceBitsPerSample,
                                              const SampleMetaData& metaData,
                                              std::u16string_view author,
                                              std::span<const ChunkRecord> chunks) {
    // The quantiser always scales to 24-bit full scale, so the source's depth is not needed:
    // the stream declares 24 bits whatever the source had.
    BufferSource source(buffer);
    base::SpillBuffer out({}, std::numeric_limits<std::size_t>::max());
    encodeSampleForBank(source, metaData, author, chunks, out);
    return out.takeMemory();
}

}  // namespace cw::audio
