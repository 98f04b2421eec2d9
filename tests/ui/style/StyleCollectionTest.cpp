/*
 * Tests StyleCollection, a set of typed style entries keyed by tag type. Each entry holds a local
 * value and a value inherited from a parent, and the local one is effective when set. set and
 * clear report through their result whether anything changed; inheritFrom and assign do so too,
 * and also list the changed keys.
 */
#include "ui/style/StyleCollection.h"

#include <gtest/gtest.h>

#include "ui/style/Styles.h"

namespace cw::ui {
namespace {

using namespace styles;

// get falls back to the tag's default without adding an entry, so the collection stays empty.
TEST(StyleCollection, AbsentTagReadsItsDefaultWithoutCreatingAnEntry) {
    StyleCollection c;
    EXPECT_EQ(c.get<TextSize>(), 10.0f);
    EXPECT_EQ(c.get<TextColorHover>(), 0xFFCACACAu);
    EXPECT_EQ(c.get<MouseCursor>(), Cursor::arrow());
    EXPECT_TRUE(c.empty());
}

TEST(StyleCollection, SetReportsOnlyRealChanges) {
    StyleCollection c;
    EXPECT_TRUE(c.set<TextColor>(0xFF112233));
    EXPECT_FALSE(c.set<TextColor>(0xFF112233));
    EXPECT_TRUE(c.set<TextColor>(0xFF112234));
    EXPECT_TRUE(c.clear<TextColor>());
    EXPECT_FALSE(c.clear<TextColor>());
    EXPECT_FALSE(c.clear<TextSize>());
}

// inheritFrom fills only the inherited side, but with() copies each effective value in as a local
// one and leaves its source untouched.
TEST(StyleCollection, WithCopiesEffectiveValuesAsLocal) {
    StyleCollection parent = StyleCollection().with<TextSize>(14.0f);
    StyleCollection child;
    std::vector<PropertyKey> changed;
    child.inheritFrom(parent, changed);
    EXPECT_FALSE(child.find<TextSize>()->isSet());
    const StyleCollection copy = child.with<TextItalic>(true);
    EXPECT_TRUE(copy.find<TextSize>()->isSet());
    EXPECT_EQ(copy.get<TextSize>(), 14.0f);
    EXPECT_TRUE(copy.get<TextItalic>());
    EXPECT_FALSE(child.get<TextItalic>());
}

TEST(StyleCollection, InheritanceReportsEffectiveChangesOnly) {
    StyleCollection parent = StyleCollection().with<TextSize>(14.0f).with<TextColor>(0xFF000001);
    StyleCollection child = StyleCollection().with<TextSize>(20.0f);
    std::vector<PropertyKey> changed;
    // A new entry counts as changed; a locally set one does not.
    EXPECT_TRUE(child.inheritFrom(parent, changed));
    EXPECT_EQ(changed, std::vector<PropertyKey>{typeKey<TextColor>()});
    EXPECT_EQ(child.get<TextSize>(), 20.0f);
    EXPECT_EQ(child.find<TextSize>()->inheritedValue(), 14.0f);

    changed.clear();
    // Inheriting the same values again changes nothing effective, so nothing is listed.
    EXPECT_FALSE(child.inheritFrom(parent, changed));
    EXPECT_TRUE(changed.empty());

    // Clearing the local value makes the inherited one effective.
    child.clear<TextSize>();
    EXPECT_EQ(child.get<TextSize>(), 14.0f);
}

// NaN differs from itself under ==, so a second set of NaN that reports no change shows that the
// comparison treats NaN as equal.
TEST(StyleCollection, FloatsCompareByOrdering) {
    StyleCollection c;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    c.set<TextSize>(nan);
    EXPECT_FALSE(c.set<TextSize>(nan));
}

TEST(StyleCollection, AssignCountsMissingAndDifferentValues) {
    StyleCollection target = StyleCollection().with<TextSize>(12.0f);
    const StyleCollection source = StyleCollection().with<TextSize>(12.0f).with<TextItalic>(true);
    std::vector<PropertyKey> changed;
    EXPECT_TRUE(target.assign(source, changed));
    // TextSize is already 12 in target, so only the missing TextItalic is listed.
    EXPECT_EQ(changed, std::vector<PropertyKey>{typeKey<TextItalic>()});
    changed.clear();
    EXPECT_FALSE(target.assign(source, changed));
}

}  // namespace
}  // namespace cw::ui
