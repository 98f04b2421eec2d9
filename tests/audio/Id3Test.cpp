/*
 * Checks that an ID3 tag stored as an "ID3 " chunk gives the expected artist whether it sits in a
 * WAV or an AIFF container. Each Id3Case becomes a tag through id3Tag, is wrapped by wavWithTag
 * and aiffWithTag, and is decoded from memory by loadBytes. The loader must finish Done with the
 * case's artist.
 */
#include <gtest/gtest.h>

#include "audio/LoadSample.h"
#include "audio/support/ChunkWriter.h"

namespace cw::audio {
namespace {

using namespace cw::audio::testing;

// name also names the generated test; flags defaults to 0, so only the flag cases set it.
struct Id3Case {
    const char* name;
    int version;
    std::uint8_t encoding;
    Bytes text;
    std::u16string artist;
    std::uint8_t flags = 0;
};

class Id3Test : public ::testing::TestWithParam<Id3Case> {};

// The tag sits between the format and data chunks, not at the end of the file.
Bytes wavWithTag(const Bytes& tag) {
    return ChunkWriter()
        .chunk("fmt ", wavFormat(1, 1, 44100, 16))
        .chunk("ID3 ", tag)
        .chunk("data", {0, 0})
        .container("WAVE");
}

Bytes aiffWithTag(const Bytes& tag) {
    return ChunkWriter(true)
        .chunk("COMM", aiffCommon(1, 1, 16, 44100))
        .chunk("ID3 ", tag)
        .chunk("SSND", aiffSoundData({0, 0}))
        .container("AIFF");
}

TEST_P(Id3Test, ReadsArtistFromWavAndAiff) {
    const Id3Case& c = GetParam();
    const Bytes tag = id3Tag(c.version, c.encoding, c.text, c.flags);
    // The same tag bytes go through both containers, so both must give one artist.
    for (const Bytes& file : {wavWithTag(tag), aiffWithTag(tag)}) {
        const auto loader = loadBytes(file);
        EXPECT_EQ(loader->status(), tasks::TaskStatus::Done) << messageOf(*loader);
        EXPECT_EQ(loader->artist(), c.artist);
    }
}

// UnknownEncodingIsEmpty gives an empty artist, TextEndsAtNul drops everything after the NUL, a
// flags value of 0x80 also gives an empty artist, and 0x40 still gives the text.
INSTANTIATE_TEST_SUITE_P(
    Tags, Id3Test,
    ::testing::Values(
        Id3Case{"Version2Latin1", 2, 0, {'Z', 'o', 0xEB}, u"Zo\u00EB"},
        Id3Case{"Version3Utf16LittleEndianMark", 3, 1, {0xFF, 0xFE, 'A', 0, 0x3A, 0x04}, u"A\u043A"},
        Id3Case{"Version3Utf16BigEndianMark", 3, 1, {0xFE, 0xFF, 0, 'A', 0x04, 0x3A}, u"A\u043A"},
        Id3Case{"Version4Utf16BigEndian", 4, 2, {0, 'B', 0, 'c'}, u"Bc"},
        Id3Case{"Version4Utf8", 4, 3, {'Z', 'o', 0xC3, 0xAB}, u"Zo\u00EB"},
        Id3Case{"TextEndsAtNul", 3, 0, {'A', 'b', 0, 'x'}, u"Ab"},
        Id3Case{"UnknownEncodingIsEmpty", 3, 7, {'A', 'b'}, u""},
        Id3Case{"UnsynchronisedTagIsIgnored", 3, 0, {'A', 'b'}, u"", 0x80},
        Id3Case{"Version3ExtendedHeader", 3, 0, {'E', 'x'}, u"Ex", 0x40},
        Id3Case{"Version4ExtendedHeader", 4, 0, {'E', 'x'}, u"Ex", 0x40}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cw::audio
