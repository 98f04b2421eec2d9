#pragma once

#include <optional>
#include <string>

#include "audio/SampleStream.h"

namespace cw::audio {

// Reads the artist (the lead performer frame) of an ID3v2 tag that starts at the stream's
// position. Versions 2 to 4 without unsynchronisation; anything else has no artist.
class Id3Reader {
public:
    explicit Id3Reader(SampleStream& stream) : stream_(stream) {}

    // The text of the last artist frame, or nothing when the tag has none or is not usable.
    std::optional<std::u16string> readArtist();
    // The whole length of an ID3v2 tag (header, body and footer) that starts at the stream's
    // position, or nothing when no tag starts there. Leaves the position after the header.
    std::optional<std::uint64_t> readTagLength();

private:
    std::uint32_t readSyncSafe();
    std::uint32_t readFrameSize();
    std::u16string readText(std::uint64_t frameSize);

    SampleStream& stream_;
    int version_ = 0;
};

}  // namespace cw::audio
