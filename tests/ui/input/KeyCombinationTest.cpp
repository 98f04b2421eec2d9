/*
 * Tests KeyCombination: displayText joins modifier names with a key name, and matches accepts only
 * a key-down event whose key code and modifier set both equal the combination's.
 */
#include <gtest/gtest.h>

#include "ui/core/KeyEvent.h"
#include "ui/input/KeyCombination.h"

namespace cw::ui {
namespace {

using namespace modifier;

TEST(KeyCombination, DisplayText) {
    struct Case {
        int32_t modifiers;
        int32_t keyCode;
        const char16_t* text;
    };
    // Control and Shift are joined with a plus, while Command is a symbol written directly before
    // the key. Key codes with no name, such as 7 or 255, show as NOKEY, still after any modifiers.
    const Case cases[] = {
        {modifier::kControl, key::letter('S'), u"Ctrl+S"},
        {modifier::kControl | modifier::kShift, key::letter('S'), u"Ctrl+Shift+S"},
        {modifier::kControl | kCommand, key::letter('S'), u"Ctrl+\u2318S"},
        {kCommand, key::letter('Q'), u"\u2318Q"},
        {modifier::kShift | kAlt, key::kF1 + 4, u"Shift+Alt+F5"},
        {0, key::kDelete, u"Delete"},
        {0, key::kF1 + 23, u"F24"},
        {modifier::kControl, key::digit(7), u"Ctrl+7"},
        {0, key::kNumpad0 + 3, u"Num 3"},
        {0, key::kPageDown, u"Page Down"},
        {0, key::kPeriod, u"."},
        {0, 7, u"NOKEY"},
        {modifier::kControl, 255, u"Ctrl+NOKEY"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((KeyCombination{c.modifiers, c.keyCode}.displayText()), c.text)
            << c.modifiers << " " << c.keyCode;
    }
}

TEST(KeyCombination, MatchesOnlyKeyDownWithExactModifiers) {
    const KeyCombination ctrlS{modifier::kControl, key::letter('S')};
    KeyEvent e;
    e.type = KeyEvent::KeyDown;
    e.modifiers = modifier::kControl;
    e.keyCode = key::letter('S');
    EXPECT_TRUE(ctrlS.matches(e));
    // An extra Shift makes the match fail, because the modifiers must equal Control exactly rather
    // than merely include it.
    e.modifiers = modifier::kControl | modifier::kShift;
    EXPECT_FALSE(ctrlS.matches(e));
    e.modifiers = modifier::kControl;
    e.type = KeyEvent::KeyUp;
    EXPECT_FALSE(ctrlS.matches(e));
    e.type = KeyEvent::KeyDown;
    e.keyCode = key::letter('A');
    EXPECT_FALSE(ctrlS.matches(e));
}

}  // namespace
}  // namespace cw::ui
