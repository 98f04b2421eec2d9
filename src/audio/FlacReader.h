#pragma once

#include <FLAC/stream_decoder.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "audio/SampleContents.h"
#include "audio/SampleStream.h"

namespace cw::audio {

// Reads a FLAC stream through libFLAC's stream decoder, with its artist (from the Vorbis
// comments, else from a leading ID3v2 tag), the root-key and loop blocks ("lpms", "SxQv") and
// the level gain ("MxQv") that every decoded sample is multiplied by; other application blocks
// are not read. Failures throw SampleFormatError with the message for the user.
class FlacReader {
public:
    FlacReader(SampleStream& stream, SampleContents& contents)
        : stream_(stream), contents_(contents) {}

    void read(bool infoOnly);
    // After read(true): the samples of the next frame (the first one included) in `samples`,
    // which are replaced; false at the end of the stream. Decoding failures throw as read does.
    bool readFrame(std::vector<float>& samples);

private:
    struct DecoderDelete {
        void operator()(FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete(decoder); }
    };
    using Decoder = std::unique_ptr<FLAC__StreamDecoder, DecoderDelete>;

    struct FrameFormat {
        std::uint32_t channels = 0;
        std::uint32_t bitsPerSample = 0;
        std::uint32_t sampleRate = 0;
        bool operator==(const FrameFormat&) const = default;
    };

    // Runs one decoder step; a failed step (or one a callback aborted) throws.
    void process(FLAC__StreamDecoder* decoder, FLAC__bool (*step)(FLAC__StreamDecoder*));
    void fillInformation(FLAC__StreamDecoder* decoder);
    [[noreturn]] static void throwDecodingError(FLAC__StreamDecoder* decoder);

    FLAC__StreamDecoderWriteStatus writeFrame(const FLAC__Frame* frame,
                                              const FLAC__int32* const channels[]);
    void readMetadata(const FLAC__StreamMetadata* metadata);
    void readComments(const FLAC__StreamMetadata_VorbisComment& comments);
    void readApplication(const FLAC__StreamMetadata& metadata);

    static FLAC__StreamDecoderReadStatus readCallback(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                                      size_t* bytes, void* self);
    static FLAC__StreamDecoderSeekStatus seekCallback(const FLAC__StreamDecoder*, FLAC__uint64 offset,
                                                      void* self);
    static FLAC__StreamDecoderTellStatus tellCallback(const FLAC__StreamDecoder*, FLAC__uint64* offset,
                                                      void* self);
    static FLAC__StreamDecoderLengthStatus lengthCallback(const FLAC__StreamDecoder*,
                                                          FLAC__uint64* length, void* self);
    static FLAC__bool eofCallback(const FLAC__StreamDecoder*, void* self);
    static FLAC__StreamDecoderWriteStatus writeCallback(const FLAC__StreamDecoder*,
                                                        const FLAC__Frame* frame,
                                                        const FLAC__int32* const buffer[],
                                                        void* self);
    static void metadataCallback(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata,
                                 void* self);
    static void errorCallback(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

    SampleStream& stream_;
    SampleContents& contents_;
    Decoder decoder_;
    bool haveFirstFrame_ = false;
    FrameFormat format_;
    float gain_ = 1.0f;
    std::uint64_t start_ = 0;  // where "fLaC" stands: after a leading ID3v2 tag
    std::vector<float> samples_;
    // An exception raised inside a callback, carried out of the C library and rethrown.
    std::exception_ptr failure_;
};

}  // namespace cw::audio
