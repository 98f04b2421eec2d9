/*
 * Tests the length-prefixed text blocks of preset meta data, and pokeMetaData, which copies a
 * preset while replacing its meta-data block. A block is a 4-byte little-endian byte count
 * followed by UTF-8 text, which is read back as UTF-16. The poked block is a zero byte followed by
 * an indented JSON object holding only author and description. Errors arrive as runtime_error, and
 * a refused preset leaves the output stream empty.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "bank/MetaData.h"
#include "bank/MetaDataBlock.h"
#include "bank/PresetBytes.h"

using cw::bank::kMaxMetaDataLength;
using cw::bank::MetaData;
using cw::bank::pokeMetaData;
using cw::bank::readDataFromStream;
using cw::bank::writeDataToStream;
using cw::bank::test::block;
using cw::bank::test::kBody;
using cw::bank::test::kHeader;
using cw::bank::test::preset;

namespace {

std::string expectMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // No expected message equals this fixed text, so a missing exception fails the comparison.
    return "(no exception)";
}

MetaData authorAndDescription(std::u16string_view author, std::u16string_view description) {
    MetaData metaData;
    metaData.setAuthor(author);
    metaData.setDescription(description);
    return metaData;
}

std::string poke(const std::string& input, const MetaData& metaData) {
    std::istringstream in(input);
    std::ostringstream out;
    pokeMetaData(out, in, metaData);
    return out.str();
}

}  // namespace

TEST(MetaDataBlock, WritesLengthPrefixedUtf8) {
    std::ostringstream out;
    writeDataToStream(out, u"Jos\u00e9");
    // José is five bytes in UTF-8 because é takes two, so the count is 5 and the whole block is 9
    // bytes.
    EXPECT_EQ(out.str(), std::string("\x05\x00\x00\x00Jos\xc3\xa9", 9));
    std::istringstream in(out.str() + "rest");
    EXPECT_EQ(readDataFromStream(in, kMaxMetaDataLength), u"Jos\u00e9");
    // The reader stops right after the block and leaves "rest" unread.
    EXPECT_EQ(in.tellg(), 9);
}

TEST(MetaDataBlock, LengthLimitIsCheckedBeforeTheText) {
    const std::string largest(kMaxMetaDataLength, 'x');
    std::istringstream atLimit(block(largest));
    EXPECT_EQ(readDataFromStream(atLimit, kMaxMetaDataLength).size(), kMaxMetaDataLength);

    std::istringstream aboveLimit(block(largest + "x"));
    EXPECT_EQ(expectMessage([&] { readDataFromStream(aboveLimit, kMaxMetaDataLength); }),
              "readDataFromStream: Data longer than maxLength");
    // Only the four count bytes were consumed, because the limit is checked before any text is
    // read.
    EXPECT_EQ(aboveLimit.tellg(), 4);

    std::istringstream noLimit(block("abcdef"));
    // A limit of 0 means no limit.
    EXPECT_EQ(readDataFromStream(noLimit, 0), u"abcdef");
    std::istringstream smallLimit(block("abcdef"));
    EXPECT_EQ(expectMessage([&] { readDataFromStream(smallLimit, 5); }),
              "readDataFromStream: Data longer than maxLength");
}

TEST(MetaDataBlock, TruncatedBlocksAreErrors) {
    // Two bytes cannot hold the whole count, and a block that declares 10 bytes holds only 3.
    for (const std::string& bytes : {std::string("\x03\x00", 2), block("abc", 10)}) {
        std::istringstream in(bytes);
        EXPECT_EQ(expectMessage([&] { readDataFromStream(in, kMaxMetaDataLength); }),
                  "readDataFromStream: Unexpected end of data");
    }
}

TEST(PokeMetaData, ReplacesTheBlockAndCopiesEverythingElse) {
    const std::string input =
        preset(block(std::string("\0{\"author\":\"old\",\"other\":\"1\"}", 29)));
    const std::string json =
        "{\n"
        "    \"author\": \"A\",\n"
        "    \"description\": \"D\"\n"
        "}\n";
    // The old "other" key is dropped, not merged. The new object holds only the two keys, indented
    // by four spaces, and ends in a newline.
    EXPECT_EQ(poke(input, authorAndDescription(u"A", u"D")),
              kHeader + block(std::string(1, '\0') + json) + kBody);
}

TEST(PokeMetaData, EmptyObjectIsAcceptedAndTheBodyCopiedExactly) {
    const std::string output =
        poke(preset(block(std::string("\0{}", 3))), authorAndDescription(u"A", u"D"));
    ASSERT_GT(output.size(), kBody.size());
    // The first 12 bytes of the output are the unchanged preset header.
    EXPECT_EQ(output.substr(0, 12), kHeader);
    EXPECT_EQ(output.substr(output.size() - kBody.size()), kBody);
}

TEST(PokeMetaData, EmptyAuthorIsKeptAsAKey) {
    const std::string output =
        poke(preset(block(std::string("\0{}", 3))), authorAndDescription(u"", u"Deep bass"));
    const std::string json = "{\n    \"author\": \"\",\n    \"description\": \"Deep bass\"\n}\n";
    EXPECT_EQ(output, kHeader + block(std::string(1, '\0') + json) + kBody);
}

TEST(PokeMetaData, ValuesAreEscapedAsJsonStringsAndReadBack) {
    const std::u16string author = u"AC/DC \"Live\" \\ Jos\u00e9";
    const std::u16string description = u"line one\nline two\ttab";
    const std::string output =
        poke(preset(block(std::string("\0{}", 3))), authorAndDescription(author, description));
    // Slash, quote and backslash are escaped, with / written as \/, while é stays as raw UTF-8
    // bytes.
    const std::string json =
        "{\n"
        "    \"author\": \"AC\\/DC \\\"Live\\\" \\\\ Jos\xc3\xa9\",\n"
        "    \"description\": \"line one\\nline two\\ttab\"\n"
        "}\n";
    EXPECT_EQ(output, kHeader + block(std::string(1, '\0') + json) + kBody);

    // Reading starts after the 12-byte header, where the meta-data block begins.
    std::istringstream reread(output.substr(12));
    const MetaData back(reread);
    EXPECT_EQ(back.author(), author);
    EXPECT_EQ(back.description(), description);
}

TEST(PokeMetaData, RejectedPresetsLeaveTheOutputEmpty) {
    struct Case {
        const char* name;
        std::string input;
        std::string message;
    };
    const std::string strange = "pokeMetaData: Old meta data looks strange.";
    // A usable old block must come right after the header and be a zero byte followed by a JSON
    // object; anything else is "strange". Over-long or cut-off blocks give the reader's own error
    // instead.
    const Case cases[] = {
        {"only U+0000", preset(block(std::string(1, '\0'))), strange},
        {"empty text", preset(block("")), strange},
        {"plain description", preset(block("An old preset")), strange},
        {"JSON array", preset(block(std::string("\0[]", 3))), strange},
        {"block after extra bytes", preset(block("ab") + block(std::string("\0{}", 3))), strange},
        {"length above 1 MiB", preset(block(std::string("\0{}", 3), kMaxMetaDataLength + 1)),
         "readDataFromStream: Data longer than maxLength"},
        {"shorter than the header", kHeader.substr(0, 5),
         "readDataFromStream: Unexpected end of data"},
        {"block cut short", kHeader + block(std::string("\0{}", 3), 40),
         "readDataFromStream: Unexpected end of data"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        std::ostringstream out;
        EXPECT_EQ(expectMessage([&] { pokeMetaData(out, in, authorAndDescription(u"A", u"D")); }),
                  c.message)
            << c.name;
        // The output is checked to be empty, so nothing is written before the old block has been
        // read and accepted.
        EXPECT_TRUE(out.str().empty()) << c.name;
    }
}
