/*
 * Tests ModelString's changed signal. A handler gets the sender and the old and new values, called
 * after the new value is stored. Setting an equal value emits nothing, and a mask given at connect
 * time limits a handler to setValue calls that pass a matching source.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/ModelString.h"

using cw::model::ModelString;

TEST(ModelString, EmitsOldAndNewAfterStoringAndIgnoresEqualValues) {
    ModelString text;
    std::vector<std::u16string> seen;
    text.changed().connect(
        [&](ModelString& sender, const std::u16string& o, const std::u16string& n) {
            EXPECT_EQ(&sender, &text);
            EXPECT_EQ(sender.value(), n);  // already stored
            seen.push_back(o + u">" + n);
        });
    text.setValue(u"a");
    text.setValue(u"a");
    text.setValue(u"b");
    text.setValue(u"");
    EXPECT_EQ(seen, (std::vector<std::u16string>{u">a", u"a>b", u"b>"}));
}

TEST(ModelString, SourceMaskSelectsConnections) {
    ModelString text;
    int all = 0, userOnly = 0;
    text.changed().connect(
        [&](ModelString&, const std::u16string&, const std::u16string&) { ++all; });
    text.changed().connect(
        [&](ModelString&, const std::u16string&, const std::u16string&) { ++userOnly; }, 1);
    text.setValue(u"x");
    text.setValue(u"y", 1);
    EXPECT_EQ(all, 2);
    EXPECT_EQ(userOnly, 1);
}
