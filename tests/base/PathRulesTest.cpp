/*
 * Checks the string rules for names and paths. Extension and stem split at the last dot, and file
 * name and parent split at either slash or backslash. Joining adds a separator only when one is
 * missing, the generic form turns backslashes into slashes, and samePath compares element by
 * element.
 */
#include <gtest/gtest.h>

#include "base/PathRules.h"

using namespace cw::base;

TEST(PathRules, ExtensionRunsFromTheLastDot) {
    struct Case {
        std::u16string_view name, extension, stem;
    };
    // Names made only of dots have no extension, but a leading dot before other text counts as the
    // extension and leaves an empty stem.
    const Case cases[] = {
        {u"kick.flac", u".flac", u"kick"},
        {u"boom.wav.flac", u".flac", u"boom.wav"},
        {u"noext", u"", u"noext"},
        {u".", u"", u"."},
        {u"..", u"", u".."},
        {u".hidden", u".hidden", u""},
        {u"trailing.", u".", u"trailing"},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extensionOf(c.name), c.extension);
        EXPECT_EQ(stemOf(c.name), c.stem);
    }
}

TEST(PathRules, FileNameAndParentSplitAtEitherSeparator) {
    EXPECT_EQ(fileNameOf(u"Kicks/808/k.flac"), u"k.flac");
    EXPECT_EQ(parentOf(u"Kicks/808/k.flac"), u"Kicks/808");
    EXPECT_EQ(fileNameOf(u"Kicks\\k.flac"), u"k.flac");
    EXPECT_EQ(parentOf(u"Kicks\\k.flac"), u"Kicks");
    EXPECT_EQ(fileNameOf(u"k.flac"), u"k.flac");
    EXPECT_EQ(parentOf(u"k.flac"), u"");
    // A parent that would be only the root comes back empty, the same as for a bare name.
    EXPECT_EQ(parentOf(u"/k.flac"), u"");
}

TEST(PathRules, JoinAddsASeparatorOnlyWhenNeeded) {
    EXPECT_EQ(joinPath(u"", u"a"), u"a");
    EXPECT_EQ(joinPath(u"x", u"a"), u"x/a");
    EXPECT_EQ(joinPath(u"x/", u"a"), u"x/a");
    // A trailing backslash already counts as a separator, so none is added.
    EXPECT_EQ(joinPath(u"x\\", u"a"), u"x\\a");
}

TEST(PathRules, GenericFormAndElementWiseComparison) {
    EXPECT_EQ(genericForm(u"a\\b/c\\"), u"a/b/c/");
    EXPECT_EQ(genericPath("a\\b/c"), "a/b/c");
    EXPECT_TRUE(samePath("/tmp/img/h.png", "/tmp\\img\\h.png"));
    // Repeated separators compare equal, but letter case matters, and a prefix of a path is not
    // the same path.
    EXPECT_TRUE(samePath("/tmp//img/h.png", "/tmp/img/h.png"));
    EXPECT_FALSE(samePath("/tmp/img/h.png", "/tmp/img/H.png"));
    EXPECT_FALSE(samePath("/tmp/img/h.png", "/tmp/img"));
}
