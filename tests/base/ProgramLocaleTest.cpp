#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "base/ProgramLocale.h"

using namespace cw::base;

TEST(ProgramLocale, IsBuiltOnceAndLowerCases) {
    EXPECT_EQ(&programLocale(), &programLocale());
    EXPECT_EQ(toLowerCase(u"FLAC.Wav"), u"flac.wav");
    // Characters outside the basic plane survive unchanged.
    EXPECT_EQ(toLowerCase(u"A\U0001F600"), u"a\U0001F600");
}

TEST(ProgramLocale, CollationKeysOrderLikeTheLocale) {
    const auto& collate = std::use_facet<std::collate<wchar_t>>(programLocale());
    const std::wstring texts[] = {L"apple", L"Banana", L"cherry", L"apple pie", L""};
    const std::u16string utf16[] = {u"apple", u"Banana", u"cherry", u"apple pie", u""};
    for (size_t i = 0; i < std::size(texts); ++i) {
        for (size_t j = 0; j < std::size(texts); ++j) {
            int expected = collate.compare(texts[i].data(), texts[i].data() + texts[i].size(),
                                           texts[j].data(), texts[j].data() + texts[j].size());
            int actual = collationKey(utf16[i]).compare(collationKey(utf16[j]));
            EXPECT_EQ(expected < 0, actual < 0) << i << " " << j;
            EXPECT_EQ(expected == 0, actual == 0) << i << " " << j;
        }
    }
}

// The locale is built once per process, so the fallbacks are checked in a fresh one.
TEST(ProgramLocaleDeathTest, UnusableEnvironmentLocaleFallsBackWithWarnings) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    bool englishAvailable = true;
    try {
        std::locale("en_US.UTF-8");
    } catch (const std::runtime_error&) {
        englishAvailable = false;
    }
    const std::string expected = englishAvailable
                                     ? "^warning: Could not use native environment locale.\n$"
                                     : "^warning: Could not use native environment locale.\n"
                                       "warning: Could not use fallback en_US locale.\n$";
    EXPECT_EXIT(
        {
            setenv("LC_ALL", "xx_XX.no-such-locale", 1);
            programLocale();
            std::exit(toLowerCase(u"ABC") == u"abc" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), expected);
}

// A machine with no locale set runs in the C locale, which knows only ASCII; the program still
// lower-cases accented and Cyrillic names, and says nothing about it.
TEST(ProgramLocaleDeathTest, NoLocaleSetStillKnowsEveryScript) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_COLLATE", "LANG", "LANGUAGE"})
                unsetenv(name);
            programLocale();
            std::exit(toLowerCase(u"CAF\u00C9 \u0416") == u"caf\u00E9 \u0436" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}
