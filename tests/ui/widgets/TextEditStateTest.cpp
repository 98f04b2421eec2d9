#include <gtest/gtest.h>

#include "ui/widgets/TextEditState.h"

namespace cw::ui {
namespace {

// U+1F941 (drum) as a surrogate pair.
const std::u16string kDrum = u"\U0001F941";

TextEditState stateWith(std::u16string_view text, int32_t caret) {
    TextEditState s;
    s.setText(text);
    s.moveCaret(caret, false);
    return s;
}

TEST(TextEditState, ShiftExtendsFromTheCaretEndAndCollapsesWhenCrossingBack) {
    auto s = stateWith(u"abcdefgh", 3);
    s.moveCaret(4, true);
    s.moveCaret(5, true);
    EXPECT_EQ(std::tuple(s.selectionStart(), s.selectionEnd(), s.caret()), std::tuple(3, 5, 5));
    s.moveCaret(4, true);
    EXPECT_EQ(std::tuple(s.selectionStart(), s.selectionEnd(), s.caret()), std::tuple(3, 4, 4));
    // Past the anchor the ends swap: the selection is [1, 3) with the caret at its start.
    s.moveCaret(1, true);
    EXPECT_EQ(std::tuple(s.selectionStart(), s.selectionEnd(), s.caret()), std::tuple(1, 3, 1));
    EXPECT_EQ(s.selectedText(), u"bc");
    EXPECT_FALSE(s.moveCaret(1, true)) << "no change reports false";
    EXPECT_TRUE(s.moveCaret(2, false));
    EXPECT_FALSE(s.hasSelection());
}

TEST(TextEditState, WordBoundaries) {
    struct Case {
        std::u16string text;
        int32_t from;
        int direction;
        int32_t expected;
    };
    const Case cases[] = {
        {u"hello world", 5, +1, 11},  // before the space: over the space and the next word
        {u"hello world", 9, -1, 6},   // after "wor": to the start of the word
        {u"hello world", 6, -1, 0},   // at a word start: over the space, then the word before
        {u"hello world", 2, +1, 5},   // inside a word: to its end
        {u"hello world", 11, +1, 11},      {u"hello world", 0, -1, 0}, {u"a--b", 1, +1, 4},
        {u"caf\u00e9 au lait", 0, +1, 3},   // non-ASCII units separate words
        {u"x " + kDrum + u" y", 2, +1, 6},  // a pair is skipped whole with the separators
        {u"x " + kDrum + u" y", 5, -1, 0},
    };
    for (const auto& c : cases) {
        auto s = stateWith(c.text, 0);
        EXPECT_EQ(s.wordBoundary(c.from, c.direction), c.expected)
            << "from " << c.from << " direction " << c.direction;
    }
}

TEST(TextEditState, ASurrogatePairIsOneCaretStop) {
    const std::u16string text = u"a" + kDrum + u"b";  // a, high, low, b
    auto s = stateWith(text, 0);
    EXPECT_EQ(s.nextStop(1), 3);
    EXPECT_EQ(s.previousStop(3), 1);
    EXPECT_EQ(s.snapToStop(2), 1) << "inside a pair snaps to its start";
    s.moveCaret(2, false);
    EXPECT_EQ(s.caret(), 1);
    // Selecting the pair and inserting nothing removes both halves.
    s.moveCaret(s.nextStop(s.caret()), true);
    EXPECT_EQ(s.selectedText(), kDrum);
    s.insert(u"");
    EXPECT_EQ(s.text(), u"ab");
}

TEST(TextEditState, CaretStopsAndDeletionsTakeWholeUserPerceivedCharacters) {
    struct Case {
        const char* what;
        std::u16string text;
        int32_t caret;         // after the character in question
        int32_t previousStop;  // where Backspace deletes back to
    };
    const Case cases[] = {
        {"letter with a combining accent", u"ae\u0301b", 3, 1},
        {"Arabic letter with its vowel mark", u"\u0628\u064E\u062A", 2, 0},
        {"Devanagari conjunct typed as three", u"\u0921\u094D\u0930\u092E", 3, 0},
        {"Devanagari consonant with vowel sign", u"\u0915\u093F\u091F", 2, 0},
        {"emoji family joined by ZWJ", u"x\U0001F468\u200D\U0001F469\u200D\U0001F467", 9, 1},
        {"flag of two regional indicators", u"\U0001F1E9\U0001F1EA", 4, 0},
        {"Thai letters are one each", u"\u0E01\u0E25\u0E2D\u0E07", 2, 1},
    };
    for (const Case& c : cases) {
        auto s = stateWith(c.text, c.caret);
        EXPECT_EQ(s.caret(), c.caret) << c.what;
        EXPECT_EQ(s.previousStop(c.caret), c.previousStop) << c.what;
        EXPECT_EQ(s.nextStop(c.previousStop), c.caret) << c.what;
        // Nothing in between is a stop: the caret snaps back to the character's start.
        for (int32_t i = c.previousStop + 1; i < c.caret; ++i)
            EXPECT_EQ(s.snapToStop(i), c.previousStop) << c.what << " at " << i;
        // Backspace: select back to the previous stop and insert nothing.
        s.moveCaret(s.previousStop(s.caret()), true);
        s.insert(u"");
        EXPECT_EQ(s.text(), c.text.substr(0, size_t(c.previousStop)) + c.text.substr(size_t(c.caret)))
            << c.what;
    }
}

TEST(TextEditState, TypedUnitsKeepPairsWholeAndDropControlCharacters) {
    TextEditState s;
    std::u16string typed;
    for (char16_t u : std::u16string(u"a\u0007\u007f\u0085\u00e9") + kDrum + u"\U0001F600")
        typed += s.takeCharacter(u);
    EXPECT_EQ(typed, u"a\u00e9" + kDrum + u"\U0001F600");

    // Halves without partners never reach the text.
    EXPECT_EQ(s.takeCharacter(kDrum[1]), u"");
    EXPECT_EQ(s.takeCharacter(kDrum[0]), u"");
    EXPECT_EQ(s.takeCharacter(u'x'), u"x");
    EXPECT_EQ(s.takeCharacter(kDrum[0]), u"");
    s.dropPendingSurrogate();
    EXPECT_EQ(s.takeCharacter(kDrum[1]), u"");
}

TEST(TextEditState, InsertFiltersTabsAndCarriageReturnsAndJoinsLinesInSingleLineBoxes) {
    const std::u16string pasted = u"a\tb\r\nc";
    EXPECT_EQ(TextEditState::filterInserted(pasted, true), u"ab\nc");
    EXPECT_EQ(TextEditState::filterInserted(pasted, false), u"ab c");

    auto s = stateWith(u"0123", 1);
    s.moveCaret(3, true);
    s.setMultiLine(false);
    EXPECT_TRUE(s.insert(pasted));
    EXPECT_EQ(s.text(), u"0ab c3");
    EXPECT_EQ(std::tuple(s.selectionStart(), s.selectionEnd(), s.caret()), std::tuple(5, 5, 5));
}

TEST(TextEditState, SetTextPutsTheCaretAtTheEndOnlyWhenTheTextChanges) {
    auto s = stateWith(u"kick", 2);
    EXPECT_FALSE(s.setText(u"kick"));
    EXPECT_EQ(s.caret(), 2);
    EXPECT_TRUE(s.setText(u"a\tb"));
    EXPECT_EQ(s.text(), u"a\tb") << "setText keeps every character";
    EXPECT_EQ(s.caret(), 3);
}

}  // namespace
}  // namespace cw::ui
