// The change popups as the user meets them: opened from the Edit menu or a double click on a
// row of the real main window, typed into and closed through the host's entry points.
#include <gtest/gtest.h>

#include <cmath>

#include "MainWindowHarness.h"
#include "base/TextConversion.h"
#include "mainwindow/ChangeAllFieldsPopup.h"
#include "mainwindow/ChangeFieldPopup.h"
#include "mainwindow/MetaDataPanel.h"
#include "ui/core/UIRoot.h"
#include "ui/input/KeyCodes.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/EditableField.h"
#include "ui/widgets/PopupHost.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {
namespace {

namespace mod = ui::modifier;
using ItemPtr = std::shared_ptr<model::ContentItem>;

// Fixture for the popup tests: it fills the model with files and drives the popups through the
// host's character and shortcut entry points.
class ChangePopupTest : public testing::MainWindowHarness {
protected:
    // A sample, an LFO curve and a curve: three extensions, and types with and without author
    // and description.
    void addThreeFiles() {
        // The three files share one folder, so one addPath on that folder followed by settle
        // brings all three into the model before the size check.
        content("set/a.wav", wav());
        content("set/b.lfo", {1, 2, 3});
        content("set/c.curve", {4, 5, 6});
        controller->addPath(filesFolder() / "set");
        settle();
        ASSERT_EQ(model->items().size(), 3u);
    }
    // Each UTF-16 unit goes to the host as its own character event, and the window settles once
    // after the whole text.
    void type(std::u16string_view text) {
        for (char16_t u : text) host->character(u);
        settle();
    }
    // Only reorders the arguments: the key code comes first here, while shortcut takes the
    // modifiers first.
    void key(int32_t keyCode, int32_t modifiers = 0) { shortcut(modifiers, keyCode); }
    // Keeps the order of the given items, so two results compare position by position.
    std::vector<std::u16string> destinations(const std::vector<ItemPtr>& items) {
        std::vector<std::u16string> out;
        for (const auto& item : items) out.push_back(item->dstPath().value());
        return out;
    }
};

TEST_F(ChangePopupTest, SeveralFileNamesAreNumberedInGridOrderAndKeepTheirExtensions) {
    addThreeFiles();
    // The grid's order is taken before anything is typed; the numbers given to the names are
    // expected to follow it.
    const std::vector<ItemPtr> order = main->grid()->items();
    key('A', mod::kControl);
    choose(u"Edit", u"Change filename...");
    auto popup = shownPopup<ChangeFieldPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->titleLabel()->text(), u"Change filename of 3 files");
    // The focus belongs to the inner edit box of the popup's box, not to the wrapper that
    // editBox() returns.
    EXPECT_EQ(host->focused(), popup->editBox()->editBox()) << "the box has the focus at once";

    // Each expected name is "kick ", then a digit from '1' upward, then the destination's
    // extension from its last '.'; the second row ending in ".lfo" expects "kick 2.lfo". A single
    // char16_t digit only covers up to nine rows, and there are three here.
    std::vector<std::u16string> expected;
    for (size_t k = 0; k < order.size(); ++k) {
        const std::u16string& dst = order[k]->dstPath().value();
        expected.push_back(u"kick " + std::u16string(1, char16_t(u'1' + k)) +
                           dst.substr(dst.rfind(u'.')));
    }
    type(u"kick");
    key(ui::key::kEnter);
    EXPECT_FALSE(shownPopup<ChangeFieldPopup>());
    // Both sides are in grid order, so this fails if a number went to the wrong row.
    EXPECT_EQ(destinations(order), expected);
}

TEST_F(ChangePopupTest, OneFileIsRenamedWithoutANumber) {
    addThreeFiles();
    // A plain click selects only this row, so the popup applies to one item.
    clickRow(main->grid()->items()[1]);
    const ItemPtr item = main->grid()->items()[1];
    // The extension comes from bankPath, and the expected destination is the bare name plus that
    // extension, with no number and no folder.
    const std::u16string extension = item->bankPath().extension().u16string();
    choose(u"Edit", u"Change filename...");
    // The count goes into the title unchanged, even when it is one.
    ASSERT_EQ(shownPopup<ChangeFieldPopup>()->titleLabel()->text(), u"Change filename of 1 files");
    type(u"kick");
    key(ui::key::kEnter);
    EXPECT_EQ(item->dstPath().value(), u"kick" + extension);
}

TEST_F(ChangePopupTest, AnEmptyAuthorIsAppliedWithOk) {
    addThreeFiles();
    // A non-empty author on every item makes the emptying visible in the final check.
    for (const auto& item : model->items()) item->author().setValue(u"Someone");
    key('A', mod::kControl);
    choose(u"Edit", u"Change author...");
    auto popup = shownPopup<ChangeFieldPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->titleLabel()->text(), u"Change author of 3 files");
    // OK is pressed without typing anything, so the popup's box is expected to start empty and
    // that empty text is what gets applied.
    click(*popup->okButton());
    EXPECT_FALSE(shownPopup<ChangeFieldPopup>());
    for (const auto& item : model->items()) EXPECT_EQ(item->author().value(), u"");
}

TEST_F(ChangePopupTest, EscapeAndCancelAndAPressOutsideChangeNothing) {
    addThreeFiles();
    // Captured before the three attempts; none of them may change any destination.
    const auto before = destinations(model->items());
    key('A', mod::kControl);
    choose(u"Edit", u"Change folder...");
    type(u"Elsewhere");
    key(ui::key::kEscape);
    EXPECT_FALSE(shownPopup<ChangeFieldPopup>());

    choose(u"Edit", u"Change folder...");
    type(u"Elsewhere");
    click(*shownPopup<ChangeFieldPopup>()->cancelButton());
    EXPECT_FALSE(shownPopup<ChangeFieldPopup>());

    choose(u"Edit", u"Change folder...");
    type(u"Elsewhere");
    // A press and release near the window's top-left corner, away from the popup, is expected to
    // close it without applying the text.
    host->pointerMove(5, 5);
    host->buttonDown(ui::MouseEvent::Button::Left);
    host->buttonUp(ui::MouseEvent::Button::Left);
    settle();
    EXPECT_FALSE(shownPopup<ChangeFieldPopup>());
    EXPECT_EQ(destinations(model->items()), before);
}

TEST_F(ChangePopupTest, TheFolderOfEverySelectedItemChanges) {
    addThreeFiles();
    key('A', mod::kControl);
    choose(u"Edit", u"Change folder...");
    type(u"Drums/808/");
    key(ui::key::kEnter);
    // "Drums/808/" is exactly ten units long, so comparing the first ten checks the new folder
    // prefix of each destination.
    for (const auto& item : model->items())
        EXPECT_EQ(item->dstPath().value().substr(0, 10), u"Drums/808/");
}

// A folder that would lead out of the bank is refused inside both popups: the reason under the
// box, OK off, Enter ignored; what stays inside is taken.
TEST_F(ChangePopupTest, FoldersThatWouldLeaveTheBankAreRefusedWithTheReason) {
    addThreeFiles();
    struct Case {
        std::u16string folder;
        std::u16string reason;  // empty: accepted
    };
    // A backslash is treated like "/" here: "..\\evil" gets the same out-of-bank reason.
    // "a..b/c.d" is accepted because ".." inside a longer name is not an element. The empty folder
    // is accepted with no reason.
    const std::u16string outOfBank = u"The folder cannot lead out of the bank with \"..\".";
    const Case cases[] = {
        {u"../../evil", outOfBank},
        {u"Drums/../../evil", outOfBank},
        {u"..\\evil", outOfBank},
        {u"/Drums", u"The folder cannot start with \"/\": it lies inside the bank."},
        {u"Drums//808", u"The folder cannot hold an empty name between two \"/\"."},
        {u"./Drums", u"The folder cannot hold a \".\" element."},
        {u"Drums/808/", u""},
        {u"a..b/c.d", u""},
        {u"", u""},
    };
    // Every case ends with Escape or Cancel, so the destinations must still match this list when
    // the loop is done.
    const std::vector<std::u16string> before = destinations(model->items());
    for (const Case& c : cases) {
        // The UTF-8 copy only labels failure messages.
        const std::string name = base::toUtf8(c.folder);
        // The whole selection is taken again for each case, right before the menu is used.
        key('A', mod::kControl);
        choose(u"Edit", u"Change folder...");
        auto one = shownPopup<ChangeFieldPopup>();
        ASSERT_TRUE(one) << name;
        type(c.folder);
        EXPECT_EQ(one->okButton()->enabled(), c.reason.empty()) << name;
        EXPECT_EQ(one->reasonLine()->text(), c.reason) << name;
        // The reason line is shown only while there is a reason, and hidden for accepted folders.
        EXPECT_EQ(one->reasonLine()->visibility() == ui::Visibility::Visible, !c.reason.empty())
            << name;
        // Enter is only tried on refused folders; on an accepted one it would apply the folder and
        // close the popup.
        if (!c.reason.empty()) {
            key(ui::key::kEnter);
            EXPECT_TRUE(shownPopup<ChangeFieldPopup>()) << name << ": Enter applied it";
        }
        // Closing without applying works both when the folder was accepted and when it was
        // refused.
        key(ui::key::kEscape);
        ASSERT_FALSE(shownPopup<ChangeFieldPopup>()) << name;

        doubleClickRow(model->items()[0]);
        auto all = shownPopup<ChangeAllFieldsPopup>();
        ASSERT_TRUE(all) << name;
        // The folder box already holds the item's folder, so it is selected and erased before
        // typing, which leaves only the case's text.
        click(*all->folderBox());
        key('A', mod::kControl);
        key(ui::key::kBackspace);
        type(c.folder);
        EXPECT_EQ(all->okButton()->enabled(), c.reason.empty()) << name;
        EXPECT_EQ(all->reasonLine()->text(), c.reason) << name;
        click(*all->cancelButton());
        ASSERT_FALSE(shownPopup<ChangeAllFieldsPopup>()) << name;
    }
    EXPECT_EQ(destinations(model->items()), before) << "nothing was applied";
}

TEST_F(ChangePopupTest, NothingOpensWithoutASelection) {
    addThreeFiles();
    // Nothing has been selected since the files were added, so the menu choice must open no popup.
    choose(u"Edit", u"Change description...");
    EXPECT_FALSE(shownPopup<ChangeFieldPopup>());
}

TEST_F(ChangePopupTest, WhileAPanelFieldIsEditedShortcutsActOnItsText) {
    addThreeFiles();
    model->name().setValue(u"Drums");
    settle();
    click(*main->metaDataPanel()->titleField());
    ASSERT_TRUE(main->metaDataPanel()->titleField()->editing());
    // The field reports the key as handled and selects its own text; the grid's select-all does
    // not run.
    EXPECT_TRUE(shortcut(mod::kControl, 'A'));
    EXPECT_TRUE(main->grid()->selectedItems().empty()) << "Ctrl+A selected the text, not rows";
    EXPECT_TRUE(shortcut(0, ui::key::kDelete));
    EXPECT_EQ(model->items().size(), 3u) << "Delete removed text, not items";
    EXPECT_EQ(main->metaDataPanel()->titleField()->value(), u"");
    // Escape leaves the edit and drops it, so the model's name keeps its old value.
    key(ui::key::kEscape);
    EXPECT_EQ(model->name().value(), u"Drums");
}

TEST_F(ChangePopupTest, TheAllFieldsPopupShowsTheItemAndWritesItBack) {
    content("drums/kit/kick.wav", wav());
    // The added folder is "drums", so the item's folder relative to it is "kit", and the file name
    // box shows "kick" without its extension.
    controller->addPath(filesFolder() / "drums");
    settle();
    const ItemPtr item = model->items().at(0);
    item->author().setValue(u"Ana");
    doubleClickRow(item);
    auto popup = shownPopup<ChangeAllFieldsPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->fileNameBox()->text(), u"kick");
    EXPECT_EQ(popup->authorBox()->text(), u"Ana");
    EXPECT_EQ(popup->folderBox()->text(), u"kit");
    // A sample carries an author but no description.
    EXPECT_TRUE(popup->authorBox()->editBox()->editable());
    EXPECT_FALSE(popup->descriptionBox()->editBox()->editable());

    click(*popup->fileNameBox());
    // Ctrl+A selects the box's text so that typing "boom" replaces it.
    key('A', mod::kControl);
    type(u"boom");
    key(ui::key::kEnter);
    // Neither Enter nor Escape, pressed inside a box, closes this popup; only its buttons do.
    key(ui::key::kEscape);
    EXPECT_TRUE(shownPopup<ChangeAllFieldsPopup>()) << "Enter and Escape in a box do not close it";
    key(ui::key::kTab);
    EXPECT_NE(host->focused(), popup->fileNameBox()->editBox()) << "Tab goes on to the next box";
    EXPECT_TRUE(shownPopup<ChangeAllFieldsPopup>());

    click(*popup->okButton());
    EXPECT_FALSE(shownPopup<ChangeAllFieldsPopup>());
    // The new name is kept inside the "kit" folder, and this sample's destination extension is
    // expected to be ".flac" rather than the source's ".wav".
    EXPECT_EQ(item->dstPath().value(), u"kit/boom.flac");
    EXPECT_EQ(item->author().value(), u"Ana");
}

// Double-clicking a row opens the popup with no box focused: keys must not reach the grid or
// the menu behind it, however the user reaches for them.
TEST_F(ChangePopupTest, TheAllFieldsPopupHoldsEveryKeyAndClick) {
    addThreeFiles();
    const ItemPtr item = model->items()[1];
    doubleClickRow(item);
    auto popup = shownPopup<ChangeAllFieldsPopup>();
    ASSERT_TRUE(popup);
    const auto before = destinations(model->items());
    // The edited flag is cleared so the later check catches any change made by the held keys.
    model->edited().setValue(0);

    struct Press {
        int32_t modifiers;
        int32_t key;
    };
    // Each press includes a grid or menu shortcut. shortcut must return true for all of them,
    // meaning the popup consumed them rather than passing them on.
    for (const Press press :
         {Press{mod::kControl, 'A'}, Press{0, ui::key::kDelete}, Press{mod::kControl, 'N'},
          Press{mod::kControl, 'S'}, Press{mod::kControl, 'O'}, Press{0, ui::key::kDown},
          Press{0, ui::key::kUp}, Press{mod::kShift, ui::key::kDown}, Press{0, ui::key::kEnd},
          Press{0, ui::key::kPageDown}}) {
        EXPECT_TRUE(shortcut(press.modifiers, press.key)) << "key " << press.key << " was held";
    }
    EXPECT_EQ(destinations(model->items()), before);
    // The double click may have left either no selection or just the clicked item; either is
    // accepted as long as the keys did not move it.
    EXPECT_TRUE(main->grid()->selectedItems().empty() ||
                main->grid()->selectedItems() == std::vector<ItemPtr>{item})
        << "the selection did not move";
    EXPECT_TRUE(window->dialogRequests().empty()) << "no Save or Open dialog behind the popup";
    EXPECT_FALSE(model->edited().isOn());
    EXPECT_FALSE(menuItem(u"Edit", u"Delete")->enabled()) << "the menu is off behind the popup";
    EXPECT_FALSE(menuItem(u"File", u"New")->enabled());
    ASSERT_EQ(shownPopup<ChangeAllFieldsPopup>(), popup);

    // A file drag is refused while the popup is up.
    content("more/extra.wav", wav());
    // A drag and drop of a real folder is refused, and the item count stays at three.
    EXPECT_FALSE(window->dragEnter({filesFolder() / "more"}, 20, 400));
    EXPECT_FALSE(window->drop(20, 400));
    EXPECT_EQ(model->items().size(), 3u);

    // Tab brings the keyboard into the popup's first box; the box's own keys still work there.
    key(ui::key::kTab);
    EXPECT_EQ(host->focused(), popup->fileNameBox()->editBox());
    // With the box focused, Ctrl+A and Delete edit the box's text and remove no items.
    key('A', mod::kControl);
    key(ui::key::kDelete);
    EXPECT_EQ(popup->fileNameBox()->text(), u"");
    EXPECT_EQ(model->items().size(), 3u);

    click(*popup->cancelButton());
    EXPECT_FALSE(shownPopup<ChangeAllFieldsPopup>());
    // Closing the popup turns the menu back on and lets Ctrl+A select all three rows again.
    EXPECT_TRUE(menuItem(u"File", u"New")->enabled()) << "the menu is back once it closed";
    EXPECT_TRUE(shortcut(mod::kControl, 'A'));
    EXPECT_EQ(main->grid()->selectedItems().size(), 3u) << "keys reach the grid again";
}

TEST_F(ChangePopupTest, ClearingTheFileNameDisablesOk) {
    addThreeFiles();
    doubleClickRow(model->items()[0]);
    auto popup = shownPopup<ChangeAllFieldsPopup>();
    ASSERT_TRUE(popup);
    // The box starts with the item's name, so OK is on until the name is erased.
    EXPECT_TRUE(popup->okButton()->enabled());
    click(*popup->fileNameBox());
    key('A', mod::kControl);
    key(ui::key::kBackspace);
    EXPECT_FALSE(popup->okButton()->enabled());
    EXPECT_EQ(popup->reasonLine()->text(), u"The file name cannot be empty.");
    type(u"x");
    EXPECT_TRUE(popup->okButton()->enabled());
    // Once the reason is gone, the line is collapsed rather than just left empty.
    EXPECT_EQ(popup->reasonLine()->visibility(), ui::Visibility::Collapsed);
}

TEST_F(ChangePopupTest, ATypeWithoutAuthorAndDescriptionHasReadOnlyBoxes) {
    content("set/wobble.lfo", {1, 2, 3});
    controller->addPath(filesFolder() / "set");
    settle();
    const ItemPtr item = model->items().at(0);
    item->description().setValue(u"slow");
    // Cleared after the description is set, so only a change made by the popup could turn the flag
    // on.
    model->edited().setValue(0);
    doubleClickRow(item);
    auto popup = shownPopup<ChangeAllFieldsPopup>();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->authorBox()->editBox()->editable());
    EXPECT_FALSE(popup->descriptionBox()->editBox()->editable());
    click(*popup->descriptionBox());
    // The box is read-only, so the typed text never reaches it and it keeps "slow".
    type(u"fast");
    EXPECT_EQ(popup->descriptionBox()->text(), u"slow");

    click(*popup->okButton());
    EXPECT_EQ(item->description().value(), u"slow");
    // OK with unchanged texts must not mark the model as edited.
    EXPECT_FALSE(model->edited().isOn()) << "unchanged texts change nothing";
}

}  // namespace
}  // namespace cw::mainwindow

namespace cw::mainwindow {
namespace {

// A landscape picture: a sky gradient over darker hills.
graphics::Image landscape(int width, int height) {
    // Pixels are stored row by row as four bytes each, R, G, B and A, with alpha always 255.
    std::vector<std::uint8_t> rgba;
    rgba.reserve(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The ground starts at between 0.53 and 0.77 of the height, following a slow sine of
            // x. With height 500 and x 0 the hill line is y 325.
            const float hill = height * (0.65f + 0.12f * std::sin(x * 0.01f));
            const bool ground = y > hill;
            // Integer maths gives t from 0 at the top up to 254 on the last row, since y stays
            // below the height.
            const auto t = std::uint8_t(255 * y / height);
            // Sky pixels go from (250, 120, 200) at the top toward redder-free, greener tones
            // lower down. Ground pixels keep red 40 and blue 60, and their green rises with t.
            rgba.insert(rgba.end(), {std::uint8_t(ground ? 40 : 250 - t / 2),
                                     std::uint8_t(ground ? 90 + t / 4 : 120 + t / 3),
                                     std::uint8_t(ground ? 60 : 200), 255});
        }
    return graphics::Image::fromPixels(width, height, std::move(rgba));
}

// Writes what the user sees into the working folder: the panel filled in, and each popup over
// the grid.
TEST_F(ChangePopupTest, PicturesOfThePanelAndThePopups) {
    addThreeFiles();
    // 1600 by 500 pixels, encoded as PNG, stored as a content file and used as the panel's header
    // image.
    const auto header = landscape(1600, 500).encodePng();
    const auto headerPath = content("header.png", testing::Bytes(header.begin(), header.end()));
    main->metaDataPanel()->setHeaderImage(headerPath);
    // The name includes accented and CJK characters, so the picture shows how non-ASCII text is
    // drawn.
    model->name().setValue(u"Caf\u00e9 Drums \u2014 \u65e5\u672c");
    model->author().setValue(u"Ana Ribeiro");
    model->description().setValue(u"Dry acoustic kits, recorded close.");
    settle();
    EXPECT_TRUE(window->writePng("metadata_panel.png"));

    key('A', mod::kControl);
    choose(u"Edit", u"Change filename...");
    type(u"kick");
    settle();
    // Moving the harness clock forward by 100 and settling again makes the picture show the popup
    // after that much time has passed, not on its first frame.
    now += 100;
    settle();
    EXPECT_TRUE(window->writePng("change_field_popup.png"));
    key(ui::key::kEscape);

    // Escape closed the filename popup, so a double click on the first row now opens the
    // all-fields popup on its own.
    doubleClickRow(main->grid()->items()[0]);
    now += 100;
    settle();
    EXPECT_TRUE(window->writePng("change_all_fields_popup.png"));
}

}  // namespace
}  // namespace cw::mainwindow
