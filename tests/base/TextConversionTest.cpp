/*
 * Checks conversion between UTF-8 and UTF-16: well-formed text survives a round trip, each
 * ill-formed byte sequence or unpaired surrogate becomes U+FFFD, and widenBytes maps bytes to
 * units one for one.
 */
#include "base/TextConversion.h"

#include <gtest/gtest.h>

using namespace cw::base;

TEST(TextConversion, RoundTripsWellFormedText) {
    const std::string samples[] = {"", "plain", "Jöhn Doe", "日本語", "\xF0\x9F\x8E\xB9 keys"};
    for (const auto& s : samples) EXPECT_EQ(toUtf8(toUtf16(s)), s);
    // A four-byte sequence becomes a surrogate pair of two units.
    EXPECT_EQ(toUtf16("\xF0\x9F\x8E\xB9"), (std::u16string{0xD83C, 0xDFB9}));
}

TEST(TextConversion, IllFormedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"a\x80z", u"a\uFFFDz"},              // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},        // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"ab\xE6\x97", u"ab\uFFFD"},          // truncated at the end
        {"\xE6\x97z", u"\uFFFDz"},            // truncated in the middle
        {"\xFF", u"\uFFFD"},
    };
    // The input is streamed after a failure so the failing case is named.
    for (const auto& c : cases) EXPECT_EQ(toUtf16(c.in), c.out) << c.in;
}

TEST(TextConversion, UnpairedSurrogatesBecomeReplacementCharacter) {
    EXPECT_EQ(toUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(toUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
    // A lone high surrogate at the end of the text is replaced as well, not dropped.
    EXPECT_EQ(toUtf8(std::u16string{char16_t(0xD800)}), "\xEF\xBF\xBD");
}

TEST(TextConversion, WidenBytesMapsEachByteToOneUnit) {
    // 0xE9 stays 0xE9 rather than being decoded as UTF-8.
    EXPECT_EQ(widenBytes("a\xE9"), (std::u16string{u'a', char16_t(0xE9)}));
}
