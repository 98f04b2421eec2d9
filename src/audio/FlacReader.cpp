/*
 * Drives libFLAC's stream decoder over a SampleStream and fills SampleContents from it. read
 * allocates the decoder and asks for Vorbis comments and three application blocks. It hides a
 * leading ID3v2 tag by offsetting every seek, tell and length by start_. It then decodes the
 * metadata, one frame for the format and, unless only information is wanted, the rest. The static
 * callbacks recover the reader from the client pointer. They forward to members that set the
 * artist, sample metadata and gain, and that append interleaved, scaled floats to samples_.
 * Exceptions raised in callbacks wait in failure_ until process rethrows them after the step.
 */
#include "audio/FlacReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "base/ByteOrder.h"
#include "audio/FourCC.h"
#include "audio/Id3Reader.h"
#include "audio/SampleConversion.h"
#include "audio/SampleFormatError.h"
#include "base/ProgramLocale.h"
#include "base/TextConversion.h"

namespace cw::audio {

namespace {

constexpr std::int32_t kGainRecordVersion = 1;

FlacReader* reader(void* self) { return static_cast<FlacReader*>(self); }

// The id of an application block as a code: the block stores the code's bytes reversed.
std::uint32_t applicationCode(const FLAC__byte id[4]) {
    return swappedFourCC(base::loadBigEndian<std::uint32_t>(id));
}

// When `comment` starts with `name` (lower-cased with the program locale), the text after it.
std::optional<std::u16string> commentValue(const std::u16string& comment, std::u16string_view name) {
    if (comment.size() < name.size()) return std::nullopt;
    if (base::toLowerCase(std::u16string_view(comment).substr(0, name.size())) != name) {
        return std::nullopt;
    }
    return comment.substr(name.size());
}

}  // namespace

void FlacReader::read(bool infoOnly) {
    // Replacing the pointer deletes any earlier decoder through DecoderDelete.
    decoder_.reset(FLAC__stream_decoder_new());
    FLAC__StreamDecoder* const decoder = decoder_.get();
    if (!decoder) throw SampleFormatError("Could not allocate FLAC decoder.");
    FLAC__stream_decoder_set_metadata_respond(decoder, FLAC__METADATA_TYPE_VORBIS_COMMENT);
    // Only the application blocks this system writes; any other block stays unread, so an
    // unrelated block can never pass for one of ours or end up in a bank.
    for (const std::uint32_t code : {fourCC("smpl"), fourCC("vQxS"), fourCC("vQxM")}) {
        FLAC__byte id[4];
        // Stored least significant byte first, the id holds the code's characters reversed, the
        // order that applicationCode undoes.
        base::storeLittleEndian(id, code);
        FLAC__stream_decoder_set_metadata_respond_application(decoder, id);
    }

    // A leading ID3v2 tag is read for its artist and then hidden from the decoder, which sees
    // the stream from "fLaC" on.
    stream_.seek(0);
    std::optional<std::u16string> tagArtist;
    // readTagLength moves the stream, so it is rewound before the artist is read. Without "ID3",
    // start_ stays 0.
    if (const auto tagLength = Id3Reader(stream_).readTagLength()) {
        stream_.seek(0);
        tagArtist = Id3Reader(stream_).readArtist();
        // A tag with a 1024-byte body and no footer gives start_ 1034, so the decoder's offset 0
        // is stream position 1034.
        start_ = *tagLength;
    }
    stream_.seek(start_);
    const FLAC__StreamDecoderInitStatus init = FLAC__stream_decoder_init_stream(
        decoder, readCallback, seekCallback, tellCallback, lengthCallback, eofCallback,
        writeCallback, metadataCallback, errorCallback, this);
    if (init != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
        throw SampleFormatError(std::string("Error initializing FLAC decoder: ") +
                                FLAC__StreamDecoderInitStatusString[init]);
    }

    // The metadata callbacks run during this step, so gain_ is set before any frame is scaled.
    process(decoder, FLAC__stream_decoder_process_until_end_of_metadata);
    // The Vorbis comments' artist wins over a leading ID3v2 tag's.
    if (contents_.artist.empty() && tagArtist) contents_.artist = std::move(*tagArtist);
    // Decodes one frame, whose writeFrame sets format_ and haveFirstFrame_. fillInformation reads
    // format_ afterwards.
    process(decoder, FLAC__stream_decoder_process_single);
    fillInformation(decoder);
    // A stream without a single frame cannot be decoded; the header read says so too. One that
    // ends before its first frame was cut short.
    if (!haveFirstFrame_) {
        if (FLAC__stream_decoder_get_state(decoder) == FLAC__STREAM_DECODER_END_OF_STREAM)
            throw SampleFormatError(kEndsBeforeAudioData);
        throwDecodingError(decoder);
    }
    // Returning here leaves the decoder past its first frame, with that frame's samples still in
    // samples_ for readFrame.
    if (infoOnly) return;

    process(decoder, FLAC__stream_decoder_process_until_end_of_stream);
    const auto channels = std::int32_t(format_.channels);
    // samples_ is interleaved, so its size divided by the channel count is the frame count.
    // writeFrame keeps that size within the int32 maximum.
    SampleBuffer buffer(channels, std::int32_t(samples_.size() / format_.channels),
                        float(format_.sampleRate), SampleBuffer::ForOverwrite{});
    std::copy_n(samples_.begin(), buffer.sampleCount(), buffer.samples().begin());
    contents_.buffer = std::move(buffer);
}

bool FlacReader::readFrame(std::vector<float>& samples) {
    // Clearing first means the swap leaves samples_ empty, so the next frame is written from index
    // 0.
    samples.clear();
    // A step that decodes metadata or nothing leaves samples_ empty, so the loop steps again until
    // a frame arrives or the stream ends.
    while (samples_.empty() &&
           FLAC__stream_decoder_get_state(decoder_.get()) != FLAC__STREAM_DECODER_END_OF_STREAM) {
        process(decoder_.get(), FLAC__stream_decoder_process_single);
    }
    // Swapping keeps both arrays' memory for the frames to come.
    samples.swap(samples_);
    return !samples.empty();
}

void FlacReader::process(FLAC__StreamDecoder* decoder, FLAC__bool (*step)(FLAC__StreamDecoder*)) {
    const bool ok = step(decoder);
    // failure_ is checked first, so an exception from a callback is rethrown instead of the
    // generic state message.
    if (failure_) std::rethrow_exception(failure_);
    if (!ok) throwDecodingError(decoder);
}

void FlacReader::throwDecodingError(FLAC__StreamDecoder* decoder) {
    throw SampleFormatError(std::string("Error decoding FLAC stream: ") +
                            FLAC__StreamDecoderStateString[FLAC__stream_decoder_get_state(decoder)]);
}

void FlacReader::fillInformation(FLAC__StreamDecoder* decoder) {
    SampleInfo& info = contents_.information;
    info.kind = SampleInfo::kFlac;
    // libFLAC reports 0 here when STREAMINFO gives no total.
    info.frames = std::int64_t(FLAC__stream_decoder_get_total_samples(decoder));
    info.channels = std::int32_t(format_.channels);
    info.bitsPerSample = std::int32_t(format_.bitsPerSample);
    info.sampleRate = float(format_.sampleRate);
}

FLAC__StreamDecoderWriteStatus FlacReader::writeFrame(const FLAC__Frame* frame,
                                                      const FLAC__int32* const channels[]) {
    const FrameFormat format{frame->header.channels, frame->header.bits_per_sample,
                             frame->header.sample_rate};
    if (format.bitsPerSample < 1 || format.bitsPerSample > 32 || format.channels == 0) {
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    // The first frame fixes the format. A later frame with another channel count, depth or rate
    // aborts the step, so process then throws and samples_ never mixes formats.
    if (!haveFirstFrame_) {
        format_ = format;
        haveFirstFrame_ = true;
    } else if (format != format_) {
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    const std::uint32_t blockSize = frame->header.blocksize;
    // The cap keeps the interleaved count within int32 for the SampleBuffer built from it.
    if (samples_.size() + std::size_t(blockSize) * format.channels >
        std::size_t(std::numeric_limits<std::int32_t>::max())) {
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    // One factor per frame: the float value of integer sample 1 at this depth, times the level
    // gain, so each sample needs one multiplication.
    const float scale = signedSampleToFloat(1, int(format.bitsPerSample)) * gain_;
    const std::size_t start = samples_.size();
    samples_.resize(start + std::size_t(blockSize) * format.channels);
    float* out = samples_.data() + start;
    // Interleaves: a stereo block of 4096 appends 8192 floats, left then right for each index.
    for (std::uint32_t i = 0; i < blockSize; ++i) {
        for (std::uint32_t c = 0; c < format.channels; ++c) *out++ = float(channels[c][i]) * scale;
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacReader::readMetadata(const FLAC__StreamMetadata* metadata) {
    if (metadata->type == FLAC__METADATA_TYPE_VORBIS_COMMENT) {
        readComments(metadata->data.vorbis_comment);
    } else if (metadata->type == FLAC__METADATA_TYPE_APPLICATION) {
        readApplication(*metadata);
    }
}

void FlacReader::readComments(const FLAC__StreamMetadata_VorbisComment& comments) {
    for (FLAC__uint32 i = 0; i < comments.num_comments; ++i) {
        const FLAC__StreamMetadata_VorbisComment_Entry& entry = comments.comments[i];
        // The entry's length, not a terminator, bounds the text.
        const std::u16string comment = base::toUtf16(
            std::string_view(reinterpret_cast<const char*>(entry.entry), entry.length));
        // ARTIST=Y after ALBUMARTIST=X gives Y, and ALBUMARTIST=X after ARTIST=Y leaves Y. Only
        // the name is lower-cased; the value keeps its case.
        if (auto artist = commentValue(comment, u"artist=")) {
            contents_.artist = std::move(*artist);
        } else if (contents_.artist.empty()) {
            if (auto albumArtist = commentValue(comment, u"albumartist=")) {
                contents_.artist = std::move(*albumArtist);
            }
        }
    }
}

void FlacReader::readApplication(const FLAC__StreamMetadata& metadata) {
    const std::uint32_t code = applicationCode(metadata.data.application.id);
    // metadata.length counts the 4-byte id, so the payload is the rest. Null data yields an empty
    // span.
    const std::size_t size = metadata.length > 4 ? metadata.length - 4 : 0;
    const std::span<const std::uint8_t> payload(metadata.data.application.data,
                                                metadata.data.application.data ? size : 0);
    if (code == fourCC("smpl")) {
        // smpl fills the metadata only while its source is still kSourceNone. vQxS replaces
        // whatever is there.
        if (contents_.metaData.source == SampleMetaData::kSourceNone) {
            contents_.metaData = SampleMetaData::fromSmpl(payload);
        }
    } else if (code == fourCC("vQxS")) {
        contents_.metaData = SampleMetaData::fromVqxs(payload);
    } else if (code == fourCC("vQxM")) {
        // The gain record is a little-endian int32 version and then a float. Another version or a
        // shorter payload leaves gain_ at its value.
        if (payload.size() >= 8 &&
            base::loadLittleEndian<std::int32_t>(payload.data()) == kGainRecordVersion) {
            gain_ = base::loadLittleEndian<float>(payload.data() + 4);
        }
    }
}

FLAC__StreamDecoderReadStatus FlacReader::readCallback(const FLAC__StreamDecoder*,
                                                       FLAC__byte buffer[], size_t* bytes,
                                                       void* self) {
    // A request for zero bytes aborts the decoder.
    if (*bytes == 0) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    try {
        *bytes = reader(self)->stream_.read(buffer, *bytes);
    } catch (...) {
        // The exception waits in failure_ until process rethrows it after the step.
        reader(self)->failure_ = std::current_exception();
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    }
    // Reading nothing means the stream is exhausted.
    return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                       : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderSeekStatus FlacReader::seekCallback(const FLAC__StreamDecoder*,
                                                       FLAC__uint64 offset, void* self) {
    // The decoder's offsets count from "fLaC", so start_ is added back.
    reader(self)->stream_.seek(reader(self)->start_ + offset);
    return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
}

FLAC__StreamDecoderTellStatus FlacReader::tellCallback(const FLAC__StreamDecoder*,
                                                       FLAC__uint64* offset, void* self) {
    *offset = reader(self)->stream_.position() - reader(self)->start_;
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus FlacReader::lengthCallback(const FLAC__StreamDecoder*,
                                                           FLAC__uint64* length, void* self) {
    // A stream no longer than start_ reports length 0 instead of wrapping around.
    const SampleStream& stream = reader(self)->stream_;
    *length = stream.size() > reader(self)->start_ ? stream.size() - reader(self)->start_ : 0;
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool FlacReader::eofCallback(const FLAC__StreamDecoder*, void* self) {
    const SampleStream& stream = reader(self)->stream_;
    return stream.atEnd() || stream.remaining() == 0;
}

FLAC__StreamDecoderWriteStatus FlacReader::writeCallback(const FLAC__StreamDecoder*,
                                                         const FLAC__Frame* frame,
                                                         const FLAC__int32* const buffer[],
                                                         void* self) {
    try {
        return reader(self)->writeFrame(frame, buffer);
    } catch (...) {
        reader(self)->failure_ = std::current_exception();
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
}

void FlacReader::metadataCallback(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata,
                                  void* self) {
    try {
        reader(self)->readMetadata(metadata);
    } catch (...) {
        // This callback has no status to return, so the exception surfaces only when process
        // checks failure_.
        reader(self)->failure_ = std::current_exception();
    }
}

}  // namespace cw::audio
