#pragma once

#include <string>
#include <string_view>

#include "audio/support/ByteWriter.h"

namespace cw::audio::testing {

// Assembles a chunked file: RIFF-style (little-endian sizes) or AIFF (big-endian sizes).
// Chunks are padded to an even length unless asked not to; sizes can be overridden to make
// broken files.
class ChunkWriter {
public:
    explicit ChunkWriter(bool bigEndian = false) : bigEndian_(bigEndian) {}

    ChunkWriter& chunk(std::string_view code, const Bytes& data, bool pad = true);
    // A chunk whose header declares `declaredSize` whatever the data holds.
    ChunkWriter& chunkWithSize(std::string_view code, std::uint32_t declaredSize, const Bytes& data);
    ChunkWriter& raw(const Bytes& data);

    // "RIFF"/"FORM" (by byte order) + size + form type + the chunks. The outer size defaults
    // to the bytes that follow it.
    Bytes container(std::string_view formType, std::int64_t sizeAdjustment = 0) const;
    // Container with an explicit outer code (for "VQWT" and other headers).
    Bytes container(std::string_view outerCode, std::string_view formType,
                    std::int64_t sizeAdjustment) const;
    const Bytes& body() const { return body_.result(); }

private:
    bool bigEndian_;
    ByteWriter body_{bigEndian_};
};

// The data of a WAV "fmt " chunk (18 bytes with a zero extension size).
Bytes wavFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits);
// WAVE_FORMAT_EXTENSIBLE "fmt " data whose sub-format GUID starts with `subFormat`.
Bytes wavExtensibleFormat(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits);
// A whole WAV file: format, any extra chunks given, then the data.
Bytes wavFile(const Bytes& format, const Bytes& data);

// COMM data; with a compression code it is the longer AIFC form.
Bytes aiffCommon(std::uint16_t channels, std::uint32_t frames, std::uint16_t bits, double rate,
                 std::string_view compression = {});
// SSND data: zero offset and block size, then the samples.
Bytes aiffSoundData(const Bytes& samples);

// A RIFF "smpl" chunk's data with one loop when loopType is not negative.
Bytes smplData(std::uint32_t unityNote, std::uint32_t pitchFraction, int loopType,
               std::uint32_t loopStart, std::uint32_t loopEnd);

// An ID3v2 tag of `version` (2, 3 or 4) holding one artist frame with `encoding` and the
// already encoded text bytes.
Bytes id3Tag(int version, std::uint8_t encoding, const Bytes& text, std::uint8_t flags = 0);

// A wavetable file with the given chunks after its two headers.
Bytes wavetableFile(const ChunkWriter& chunks);

}  // namespace cw::audio::testing
