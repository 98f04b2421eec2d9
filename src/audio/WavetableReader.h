#pragma once

#include "audio/SampleContents.h"
#include "audio/SampleStream.h"

namespace cw::audio {

// Reads the plug-ins' single-cycle wavetable file: a "VQWT" header, an 8-byte second header
// and unpadded chunks, of which "fmt " (version 1) and "data" (2048 floats) are used. The
// cycle becomes a 2048-frame mono buffer at 44100 Hz; the sample information is left alone.
// Failures throw SampleFormatError with the message for the user.
class WavetableReader {
public:
    static constexpr std::int32_t kFrames = 2048;

    WavetableReader(SampleStream& stream, SampleContents& contents)
        : stream_(stream), contents_(contents) {}

    void read();

private:
    SampleStream& stream_;
    SampleContents& contents_;
};

}  // namespace cw::audio
