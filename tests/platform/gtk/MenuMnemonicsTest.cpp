// Keyboard mnemonics of the menu bar: which letter each item gets and the GTK label made of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gtk/MenuBar.h"

using namespace cw::platform::gtk;

// Each case lists one menu's item texts in order; assignMnemonics is expected to return one letter
// per text, lower-cased, with 0 where the item gets none. In "Save", "Save As...", "Select all",
// 's' is taken by the first item, so the second takes 'a' from its next word and the third, with
// 's' and 'a' gone, takes its next free letter 'e'.
TEST(MenuMnemonics, EachItemOfAMenuGetsALetterNoEarlierItemHas) {
    struct Case {
        const char* name;
        std::vector<std::u16string> texts;
        std::u16string letters;  // one per text; '-' for none
    };
    const Case cases[] = {
        {"the menu bar", {u"File", u"Edit", u"View", u"Help"}, u"fevh"},
        {"a taken first letter moves to the next word",
         {u"Save", u"Save As...", u"Select all"},
         u"sae"},
        {"then to any free letter of the text", {u"Add file...", u"Add folder..."}, u"af"},
        {"an & mark is kept and reserved before the others",
         {u"New", u"&Next", u"Nothing"},
         u"eno"},
        {"separators and texts without a free letter get none",
         {u"Ab", u"", u"Ba", u"..."},
         u"a-b-"},
        {"letters beyond ASCII, in lower case", {u"Übersicht", u"Öffnen"}, u"üö"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string got;
        // A zero letter is shown as '-' so that a whole menu compares as one string.
        for (char16_t letter : assignMnemonics(c.texts)) got += letter ? letter : u'-';
        EXPECT_EQ(got, c.letters);
    }
}

// The expected labels show that a literal underscore is doubled, as in "snake___case", that "&&"
// becomes a plain "&", and that a letter absent from the text, or 0, leaves the label unmarked. In
// "Tempo" no word starts with 'o', so its first occurrence is underlined.
TEST(MenuMnemonics, LabelsUnderlineTheLetterAtAWordStartElseItsFirstOccurrence) {
    struct Case {
        std::u16string text;
        char16_t letter;
        std::string label;
    };
    const Case cases[] = {
        {u"File", u'f', "_File"},
        {u"Save As...", u'a', "Save _As..."},
        {u"Add folder...", u'f', "Add _folder..."},
        {u"&Open", u'o', "_Open"},
        {u"Drums && Bass", u'b', "Drums & _Bass"},
        {u"snake_case", u'c', "snake___case"},
        {u"Tempo", u'o', "Temp_o"},
        {u"Exit", 0, "Exit"},
        {u"Exit", u'z', "Exit"},
        {u"Öffnen", u'ö', "_Öffnen"},
    };
    for (const Case& c : cases) EXPECT_EQ(mnemonicLabel(c.text, c.letter), c.label);
}
