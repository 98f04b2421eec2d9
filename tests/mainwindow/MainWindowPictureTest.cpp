/*
 * Fills a bank with about thirty items of several kinds, puts the grid into a known state by
 * clicking a column header and rows, then repaints the whole window at scale 1 and 2 and writes
 * each picture as a PNG in the working folder. paintAt is the one way a picture is made, so both
 * tests paint the same way. The second test walks the component tree with collectLabels to check a
 * grid label's elision and direction before painting. It places the title editor's caret with raw
 * key events sent straight to the host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "MainWindowHarness.h"
#include "base/TextConversion.h"
#include "mainwindow/MetaDataPanel.h"
#include "ui/input/KeyCodes.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/EditableField.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {
namespace {

using controller::testing::preset;
using controller::testing::silentWav;
using controller::testing::silentWavWithArtist;

// The main window with about thirty items of every kind, sorted by Name with two rows selected,
// painted at scale 1 and 2. The pictures are written beside the test for people to look at.
class MainWindowPictureTest : public testing::MainWindowHarness {
protected:
    // The whole window painted anew at this scale.
    void paintAt(float scale) {
        // settle advances the clock and repaints once so the new scale takes effect; invalidateAll
        // then marks the whole surface, so the second repaint covers every pixel and not only the
        // parts that changed.
        host->setUiScale(scale);
        settle();
        window->invalidateAll();
        window->repaint();
    }

    void fillBank() {
        // Picked by n % 4, so for n = 1 to 8 kicks 1 and 5 get the empty artist and are written by
        // plain silentWav, while the others carry an artist tag; 2000 * n frames makes each kick
        // longer than the one before.
        const char* kickArtists[] = {"Ann Vale", "", "Ann Vale", "Bo Kirsch"};
        for (int n = 1; n <= 8; ++n) {
            const std::string artist = kickArtists[n % 4];
            content("Drums/Kicks/kick " + std::to_string(n) + ".wav",
                    artist.empty() ? silentWav(1, 2000 * n) : silentWavWithArtist(artist, 2000 * n));
        }
        // Six two-channel files at 48000 Hz named with the even numbers 2 to 12, and 1500 * n
        // frames each.
        for (int n = 1; n <= 6; ++n)
            content("Drums/Snares/Snare " + std::to_string(n * 2) + ".wav", silentWav(2, 1500 * n, 48000));
        // Each preset's description embeds its own name, so every preset gets a different
        // description.
        const char* leads[] = {"Glass Lead", "bright pluck", "Warm Pad", "Sub Bass 2", "Sub Bass 10", "Arp"};
        for (const char* lead : leads) {
            content(std::string("Presets/") + lead + ".glintfield",
                    preset(R"({"author": "Ann Vale", "description": "A )" + std::string(lead) +
                               R"( for the demo bank"})",
                           "BODY"));
        }
        for (const char* pad : {"Drift Pad", "Drift Keys", "Night Drone"})
            content(std::string("Presets/") + pad + ".drift", preset(R"({"author": "Cy"})", "BODY"));
        for (const char* lfo : {"Ramp", "Saw Up", "Wobble"}) content(std::string("Mod/") + lfo + ".lfo", {1, 2, 3});
        for (const char* curve : {"Soft Knee", "Steps"}) content(std::string("Mod/") + curve + ".curve", {4, 5});
        for (const char* remap : {"Invert", "S Curve"}) content(std::string("Mod/") + remap + ".remap", {6});
        // Adding the whole files folder picks up 8 kicks, 6 snares, 6 plus 3 presets and 7
        // modulation files, 30 in all, which the size check in the test relies on.
        controller->addPath(filesFolder());
        settle();
    }
};

TEST_F(MainWindowPictureTest, ThirtyItemsSortedByNameWithTwoSelected) {
    fillBank();
    ASSERT_GE(model->items().size(), 30u);
    // Sorting before the rows are read means rows holds the order sorted by name.
    click(*main->grid()->header()->children().at(ContentItemGridModel::Name));
    const auto rows = main->grid()->items();
    // A plain click selects the third row and a Control click adds the fifth without clearing,
    // giving the two rows the next check counts.
    clickRow(rows[2]);
    clickRow(rows[4], ui::modifier::kControl);
    ASSERT_EQ(main->grid()->selectedItems().size(), 2u);
    host->pointerLeave();

    for (float scale : {1.0f, 2.0f}) {
        paintAt(scale);
        // The surface is the window's 1120 by 630 units times the scale, so 2240 by 1260 pixels at
        // scale 2.
        ASSERT_EQ(window->surface().width(), int(1120 * scale));
        ASSERT_EQ(window->surface().height(), int(630 * scale));
        // The selected row is painted in the selection colour, at its left padding.
        const auto bounds = main->grid()->rowOf(rows[2])->windowBounds();
        const graphics::Color selection = main->grid()->style<ui::styles::SelectionBackgroundColor>();
        // Logical offsets are scaled to pixels: at scale 2 a row with left 0 and top 40 is sampled
        // at pixel (6, 84).
        EXPECT_EQ(window->pixelAt(int((bounds.left + 3) * scale), int((bounds.top + 2) * scale)), selection);
        const auto path = std::filesystem::current_path() /
                          ("main-window-scale" + std::to_string(int(scale)) + ".png");
        EXPECT_TRUE(window->writePng(path));
    }
}

// Every label below the component, depth first.
void collectLabels(const ui::UIComponent& c, std::vector<std::shared_ptr<ui::Label>>& out) {
    // Pre-order recursion into every child, so labels nested inside other components are found
    // too.
    for (const auto& child : c.children()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(child)) out.push_back(label);
        collectLabels(*child, out);
    }
}

// Names in Arabic, Hebrew, Devanagari and Thai in the grid, a long Hebrew name elided, and the
// bank's Arabic and Devanagari title being edited with the caret inside the Arabic word.
TEST_F(MainWindowPictureTest, NamesInManyScriptsAndATitleEditedInArabic) {
    // Long enough that the grid cannot show it whole, which the elision check below depends on.
    const std::u16string longHebrew =
        u"\u05EA\u05D5\u05E3 \u05DE\u05E8\u05D9\u05DD \u05D0\u05E8\u05D5\u05DA "
        u"\u05DE\u05D0\u05D5\u05D3 \u05E2\u05DD \u05E9\u05DD \u05E9\u05DC\u05D0 "
        u"\u05E0\u05DB\u05E0\u05E1 \u05DC\u05E2\u05DE\u05D5\u05D3\u05D4 \u05D1\u05DB\u05DC\u05DC";
    for (const std::u16string& name :
         {std::u16string(u"\u0637\u0628\u0644\u0629 \u0639\u0631\u0628\u064A\u0629"),
          std::u16string(u"\u05EA\u05D5\u05E3"),
          std::u16string(u"\u0921\u094D\u0930\u092E \u0915\u093F\u091F"),
          std::u16string(u"\u0E01\u0E25\u0E2D\u0E07\u0E44\u0E17\u0E22"), std::u16string(u"Kick 01"),
          longHebrew})
        content("World/" + base::toUtf8(name) + ".wav", silentWav(1, 2000));
    controller->addPath(filesFolder());
    // The title is set on the model directly; the field picks it up on the following settle.
    model->name().setValue(u"\u0646\u063A\u0645\u0627\u062A \u0921\u094D\u0930\u092E");
    settle();
    ASSERT_EQ(model->items().size(), 6u);

    std::vector<std::shared_ptr<ui::Label>> labels;
    collectLabels(*main->grid(), labels);
    // The label is matched on its whole name, and only then checked for elision and direction.
    const auto hebrewLabel = std::find_if(labels.begin(), labels.end(), [&](const auto& l) {
        return l->displayText() == longHebrew;
    });
    ASSERT_NE(hebrewLabel, labels.end());
    EXPECT_TRUE((*hebrewLabel)->isElided());
    EXPECT_TRUE((*hebrewLabel)->visualLines().at(0).rightToLeft);

    const auto& title = main->metaDataPanel()->titleField();
    click(*title);
    ASSERT_TRUE(title->editing());
    // Each key is a keyDown and keyUp pair sent to the host directly, with no settle between them;
    // Home then two Right presses leave the caret at index 2 with no selection, since the
    // selection start equals the caret.
    for (int32_t k : {ui::key::kHome, ui::key::kRight, ui::key::kRight}) {
        host->keyDown(k);
        host->keyUp(k);
    }
    EXPECT_EQ(title->editBox()->caret(), 2);
    EXPECT_EQ(title->editBox()->selectionStart(), 2);
    host->pointerLeave();

    for (float scale : {1.0f, 2.0f}) {
        paintAt(scale);
        const auto path = std::filesystem::current_path() /
                          ("main-window-scripts-scale" + std::to_string(int(scale)) + ".png");
        EXPECT_TRUE(window->writePng(path));
    }
}

}  // namespace
}  // namespace cw::mainwindow
