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

#include "base/ByteOrder.h"
#include "audio/FourCC.h"
#include "base/TextConversion.h"

namespace cw::audio {

namespace {

constexpr int kCompressionLevel = 5;
constexpr std::uint32_t kDeclaredBitsPerSample = 24;
constexpr double kFullScale = 8388607.0;  // largest 24-bit sample
constexpr std::size_t kScratchSamples = 4096;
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

// The output: a growing byte array with a write position that the encoder may move back to
// complete the stream information.
class MemoryOutput {
public:
    static FLAC__StreamEncoderWriteStatus write(const FLAC__StreamEncoder*,
                                                const FLAC__byte buffer[], size_t bytes, uint32_t,
                                                uint32_t, void* self) {
        auto& out = *static_cast<MemoryOutput*>(self);
        try {
            if (out.position_ + bytes > out.bytes_.size()) out.bytes_.resize(out.position_ + bytes);
        } catch (const std::exception&) {
            return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
        }
        std::memcpy(out.bytes_.data() + out.position_, buffer, bytes);
        out.position_ += bytes;
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }

    static FLAC__StreamEncoderSeekStatus seek(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                              void* self) {
        auto& out = *static_cast<MemoryOutput*>(self);
        if (offset > out.bytes_.size()) return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
        out.position_ = std::size_t(offset);
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    }

    static FLAC__StreamEncoderTellStatus tell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                              void* self) {
        *offset = static_cast<MemoryOutput*>(self)->position_;
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }

    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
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

// Largest absolute value among the finite samples; 0 for silence or an empty buffer.
float peakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (float sample : samples) {
        const float magnitude = std::fabs(sample);
        if (std::isfinite(magnitude) && magnitude > peak) peak = magnitude;
    }
    return peak;
}

// One sample scaled by `gain` to 24-bit full scale, rounded half away from zero. Infinities go
// to full scale and NaN to 0, so a damaged float source still encodes.
FLAC__int32 quantised(float sample, double gain) {
    if (std::isnan(sample)) return 0;
    const double scaled = std::clamp(double(sample) * gain * kFullScale, -kFullScale, kFullScale);
    return FLAC__int32(std::lround(scaled));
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

bool addMetadataBlocks(BlockList& blocks, const SampleBuffer& buffer,
                       const SampleMetaData& metaData, std::u16string_view author,
                       std::span<const ChunkRecord> chunks, float peak) {
    if (!author.empty() && !blocks.add(artistComment(author))) return false;
    if (metaData.source != SampleMetaData::kSourceNone &&
        !blocks.add(
            applicationBlock(fourCC("smpl"), smplChunkData(metaData, buffer.sampleRate())))) {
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

bool configure(FLAC__StreamEncoder* encoder, const SampleBuffer& buffer) {
    const float rate = buffer.sampleRate();
    if (!(rate >= 1.0f && rate < 4294967296.0f) || buffer.channels() < 1) return false;
    return FLAC__stream_encoder_set_compression_level(encoder, kCompressionLevel) &&
           FLAC__stream_encoder_set_channels(encoder, unsigned(buffer.channels())) &&
           FLAC__stream_encoder_set_bits_per_sample(encoder, kDeclaredBitsPerSample) &&
           FLAC__stream_encoder_set_sample_rate(encoder, std::uint32_t(rate)) &&
           FLAC__stream_encoder_set_total_samples_estimate(encoder, FLAC__uint64(buffer.frames()));
}

// Feeds the samples through one reused scratch block of whole frames.
bool encodeSamples(FLAC__StreamEncoder* encoder, const SampleBuffer& buffer, float peak) {
    const auto channels = std::size_t(buffer.channels());
    const std::size_t framesPerBlock = kScratchSamples / channels;
    const double gain = 1.0 / double(peak);
    const std::span<const float> samples = buffer.samples();
    std::vector<FLAC__int32> scratch(framesPerBlock * channels);
    for (std::size_t start = 0; start < samples.size(); start += scratch.size()) {
        const std::size_t count = std::min(scratch.size(), samples.size() - start);
        for (std::size_t i = 0; i < count; ++i) scratch[i] = quantised(samples[start + i], gain);
        if (!FLAC__stream_encoder_process_interleaved(encoder, scratch.data(),
                                                      unsigned(count / channels))) {
            return false;
        }
    }
    return true;
}

// libFLAC always writes a Vorbis comment block (with only its vendor string when it was given
// none). Removes that block from a finished stream, moving the last-block flag to the block
// before it when it was the last one. No other part of the stream refers to byte offsets of
// the metadata (no seek table is written), so the audio frames stay valid.
void removeVorbisCommentBlock(std::vector<std::uint8_t>& stream) {
    constexpr std::uint8_t kLastBlockFlag = 0x80;
    constexpr std::size_t kMarkerSize = 4;
    constexpr std::size_t kHeaderSize = 4;
    std::size_t previous = 0;
    for (std::size_t at = kMarkerSize; at + kHeaderSize <= stream.size();) {
        const std::uint8_t flags = stream[at];
        const std::size_t length = std::size_t(stream[at + 1]) << 16 |
                                   std::size_t(stream[at + 2]) << 8 | stream[at + 3];
        const std::size_t end = at + kHeaderSize + length;
        if (end > stream.size()) return;
        const bool last = (flags & kLastBlockFlag) != 0;
        if ((flags & ~kLastBlockFlag) == FLAC__METADATA_TYPE_VORBIS_COMMENT && previous != 0) {
            if (last) stream[previous] |= kLastBlockFlag;
            stream.erase(stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(end));
            return;
        }
        if (last) return;
        previous = at;
        at = end;
    }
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

std::vector<std::uint8_t> encodeSampleForBank(const SampleBuffer& buffer,
                                              [[maybe_unused]] std::int32_t sourceBitsPerSample,
                                              const SampleMetaData& metaData,
                                              std::u16string_view author,
                                              std::span<const ChunkRecord> chunks) {
    // The quantiser always scales to 24-bit full scale, so the source's depth is not needed:
    // the stream declares 24 bits whatever the source had.
    Encoder encoder(FLAC__stream_encoder_new());
    if (!encoder) throw SampleEncodingError("allocate", "out of memory");
    auto state = [&] {
        return std::string(FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(encoder.get())]);
    };
    if (!configure(encoder.get(), buffer)) {
        throw SampleEncodingError("configure", "unsupported format (" +
                                                   std::to_string(buffer.channels()) +
                                                   " channels, " +
                                                   std::to_string(buffer.sampleRate()) + " Hz)");
    }

    const float peak = peakOf(buffer.samples());
    BlockList blocks;
    if (!addMetadataBlocks(blocks, buffer, metaData, author, chunks, peak))
        throw SampleEncodingError("metadata", "out of memory");
    if (blocks.size() > 0 &&
        !FLAC__stream_encoder_set_metadata(encoder.get(), blocks.data(), blocks.size())) {
        throw SampleEncodingError("metadata", state());
    }

    MemoryOutput output;
    const FLAC__StreamEncoderInitStatus init = FLAC__stream_encoder_init_stream(
        encoder.get(), MemoryOutput::write, MemoryOutput::seek, MemoryOutput::tell, nullptr,
        &output);
    if (init != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
        throw SampleEncodingError("init", FLAC__StreamEncoderInitStatusString[init]);
    const bool encoded = encodeSamples(encoder.get(), buffer, peak == 0.0f ? 1.0f : peak);
    const std::string encodeState = encoded ? std::string() : state();
    // finish must run whatever happened, to release the encoder's state.
    const bool finished = FLAC__stream_encoder_finish(encoder.get());
    if (!encoded) throw SampleEncodingError("encode", encodeState);
    if (!finished) throw SampleEncodingError("finish", state());
    std::vector<std::uint8_t> stream = output.take();
    if (author.empty()) removeVorbisCommentBlock(stream);
    return stream;
}

}  // namespace cw::audio
