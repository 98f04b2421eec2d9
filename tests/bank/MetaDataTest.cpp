/*
 * Checks how MetaData reads preset metadata text. Text without a leading U+0000 is the
 * description, up to any U+0000, and clears the author. Text that starts with U+0000 is parsed as
 * JSON: its author and description keys become fields, and other keys stay in the tree. Further
 * tests show that a parse failure throws without changing values or notifying, that setters keep
 * key order and emit changed once each, and that the stream constructor reads a length-prefixed
 * block.
 */
#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <sstream>

#include "bank/MetaData.h"
#include "bank/PresetBytes.h"

using cw::bank::MetaData;
using cw::bank::test::block;

TEST(MetaData, PlainTextIsTheDescription) {
    struct Case {
        std::u16string text;
        std::u16string description;
    };
    // In the second case the embedded U+0000 ends the description; the length constructor keeps it
    // in the text.
    const Case cases[] = {
        {u"Warm pad", u"Warm pad"},
        {std::u16string(u"Warm\0pad", 8), u"Warm"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        MetaData metaData;
        // An author set beforehand must come back empty, which shows plain text replaces every
        // field rather than merging.
        metaData.setAuthor(u"previous");
        metaData.setFromText(c.text);
        EXPECT_EQ(metaData.description(), c.description);
        EXPECT_EQ(metaData.author(), u"");
    }
}

TEST(MetaData, TextAfterU0000IsJson) {
    MetaData metaData;
    metaData.setFromText(
        std::u16string(1, u'\0') +
        u"{\"author\": \"Jos\\u00e9\", \"description\": \"Pad \u00e9\", \"x\": \"1\"}");
    EXPECT_EQ(metaData.author(), u"Jos\u00e9");
    EXPECT_EQ(metaData.description(), u"Pad \u00e9");
    EXPECT_EQ(metaData.tree().get<std::string>("x"), "1");
}

TEST(MetaData, MalformedJsonThrowsAndKeepsTheValues) {
    MetaData metaData;
    metaData.setAuthor(u"kept");
    int changes = 0;
    metaData.changed().connect([&] { ++changes; });
    EXPECT_THROW(metaData.setFromText(std::u16string(1, u'\0') + u"{\"author\": "),
                 boost::property_tree::ptree_error);
    EXPECT_EQ(metaData.author(), u"kept");
    EXPECT_EQ(changes, 0);
}

TEST(MetaData, SettersKeepTheKeyInPlaceAndNotify) {
    MetaData metaData;
    metaData.setFromText(std::u16string(1, u'\0') + u"{\"description\": \"d\", \"author\": \"a\"}");
    int changes = 0;
    metaData.changed().connect([&] { ++changes; });
    metaData.setAuthor(u"b");
    metaData.setDescription(u"e");
    EXPECT_EQ(changes, 2);
    // toJson keeps description before author, as in the parsed text, with four-space indentation
    // and a trailing newline.
    EXPECT_EQ(metaData.toJson(), "{\n    \"description\": \"e\",\n    \"author\": \"b\"\n}\n");
    metaData.setFromText(u"plain");
    EXPECT_EQ(changes, 3);
}

TEST(MetaData, ReadsItsBlockFromAStream) {
    std::istringstream plain(block("Old style") + "body");
    EXPECT_EQ(MetaData(plain).description(), u"Old style");
    // The explicit length 16 keeps the leading NUL byte, which a plain literal constructor would
    // treat as the end.
    std::istringstream json(block(std::string("\0{\"author\":\"Me\"}", 16)));
    EXPECT_EQ(MetaData(json).author(), u"Me");
}
