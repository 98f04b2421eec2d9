// Undo and redo as the user meets them in the main window: every kind of change made through
// the window's own entry points, taken back with Ctrl+Z and made again with Ctrl+Shift+Z or
// Ctrl+Y, the Edit menu naming the step, and the edited flag following the saved state.
#include <gtest/gtest.h>

#include <fstream>

#include "MainWindowHarness.h"
#include "base/TextConversion.h"
#include "mainwindow/ChangeAllFieldsPopup.h"
#include "mainwindow/ChangeFieldPopup.h"
#include "mainwindow/MetaDataPanel.h"
#include "ui/core/UIRoot.h"
#include "ui/input/KeyCodes.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/EditableField.h"
#include "ui/widgets/PopupHost.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {
namespace {

namespace mod = ui::modifier;
using ItemPtr = std::shared_ptr<model::ContentItem>;
using ItemList = model::CratewrightModel::ItemList;

// Fixture helpers that drive the window the way a user does (menu choices, shortcuts, clicks and
// typing) and read back the model and the Edit menu's first two items.
class UndoTest : public testing::MainWindowHarness {
protected:
    // `count` samples in one folder, added through Edit > Add folder... as one step.
    void addSamples(const std::string& folder, int count) {
        // Names run from "kick 1.wav" to "kick <count>.wav", so `count` of 20 makes twenty files
        // in the folder.
        for (int i = 1; i <= count; ++i)
            content(folder + "/kick " + std::to_string(i) + ".wav", wav());
        // The answer is queued before the menu is chosen, because choosing Add folder... opens the
        // folder dialog that takes it.
        window->queueDialogAnswer(filesFolder() / folder);
        choose(u"Edit", u"Add folder...");
    }
    // Returns whether the shortcut was taken, which lets tests tell an undo that was refused apart
    // from one that ran.
    bool undo() { return shortcut(mod::kControl, 'Z'); }
    bool redo() { return shortcut(mod::kControl | mod::kShift, 'Z'); }
    // The first two items of the Edit menu, whose texts name the steps.
    ui::OsMenu& undoItem() { return *window->menu()->children().at(1)->children().at(0); }
    // Relies on Edit being the second top-level menu, with Undo and Redo in that order; `at`
    // throws if the menu has fewer entries.
    ui::OsMenu& redoItem() { return *window->menu()->children().at(1)->children().at(1); }
    std::u16string undoText() { return undoItem().text(); }
    std::u16string redoText() { return redoItem().text(); }
    bool undoEnabled() { return undoItem().enabled(); }
    bool redoEnabled() { return redoItem().enabled(); }
    // Each UTF-16 unit goes in as its own character event, and the window settles once after the
    // whole text.
    void type(std::u16string_view text) {
        for (char16_t u : text) host->character(u);
        settle();
    }
    // Kept in model order, so comparing two results checks each item's author at its own place.
    std::vector<std::u16string> authors() {
        std::vector<std::u16string> out;
        for (const auto& item : model->items()) out.push_back(item->author().value());
        return out;
    }
};

// With an empty history, both items show their bare names and are disabled.
TEST_F(UndoTest, NothingToUndoAtFirst) {
    EXPECT_EQ(undoText(), u"Undo");
    EXPECT_EQ(redoText(), u"Redo");
    EXPECT_FALSE(undoEnabled());
    EXPECT_FALSE(redoEnabled());
    EXPECT_FALSE(undo()) << "Ctrl+Z with nothing to undo is not taken";
}

// Twenty items with rows 0, 2, …, 14 toggled off by Ctrl+click leaves 20 − 8 = 12 selected, spread
// over the list.
TEST_F(UndoTest, DeletingItemsHereAndThereComesBackInPlace) {
    addSamples("kit", 20);
    const ItemList all = model->items();
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(undoText(), u"Undo Add 20 Items");

    // All rows but every other one of the first sixteen, so the deleted items are spread over
    // the list.
    shortcut(mod::kControl, 'A');
    for (size_t i = 0; i < 16; i += 2) clickRow(main->grid()->items()[i], mod::kControl);
    ASSERT_EQ(main->grid()->selectedItems().size(), 12u);
    shortcut(0, ui::key::kDelete);
    EXPECT_EQ(model->items().size(), 8u);
    EXPECT_EQ(undoText(), u"Undo Delete 12 Items");
    EXPECT_TRUE(undoEnabled());
    EXPECT_FALSE(redoEnabled());

    // Comparing the item lists compares the shared pointers, so undo must restore the same item
    // objects in their old order, not copies.
    EXPECT_TRUE(undo());
    EXPECT_EQ(model->items(), all) << "every item back at its place";
    EXPECT_EQ(main->grid()->items().size(), 20u);
    EXPECT_EQ(redoText(), u"Redo Delete 12 Items");
    EXPECT_EQ(undoText(), u"Undo Add 20 Items");

    // Ctrl+Y redoes like Ctrl+Shift+Z; the two undos then go back past the add to the empty bank,
    // and the two redos replay both steps, leaving nothing to redo.
    EXPECT_TRUE(shortcut(mod::kControl, 'Y'));
    EXPECT_EQ(model->items().size(), 8u);
    EXPECT_TRUE(undo());
    EXPECT_TRUE(undo());
    EXPECT_TRUE(model->items().empty());
    EXPECT_EQ(main->dropHint()->visibility(), ui::Visibility::Visible);
    EXPECT_TRUE(redo());
    EXPECT_TRUE(redo());
    EXPECT_EQ(model->items().size(), 8u);
    EXPECT_FALSE(redoEnabled());
}

// The dragged folder's two files and the loose file make three items, and all three come from one
// step.
TEST_F(UndoTest, ADropOfSeveralPathsIsOneStep) {
    content("drop/kit/kick.wav", wav());
    content("drop/kit/snare.wav", wav());
    const auto loose = content("drop/one.wav", wav());
    ASSERT_TRUE(window->dragEnter({filesFolder() / "drop" / "kit", loose}, 500, 300));
    ASSERT_TRUE(window->drop(500, 300));
    settle();
    ASSERT_EQ(model->items().size(), 3u);
    EXPECT_EQ(undoText(), u"Undo Add 3 Items");
    undo();
    EXPECT_TRUE(model->items().empty());
    // Undoing the only step returns to the state the window started in, so the edited flag goes
    // off again.
    EXPECT_FALSE(model->edited().isOn()) << "back to the untouched new bank";
    EXPECT_FALSE(undoEnabled());
}

// Enter in the Change author popup applies the typed name to all three selected items as one named
// step.
TEST_F(UndoTest, EachPopupOkIsOneStep) {
    addSamples("kit", 3);
    const auto before = authors();
    shortcut(mod::kControl, 'A');
    choose(u"Edit", u"Change author...");
    type(u"Ana");
    shortcut(0, ui::key::kEnter);
    EXPECT_EQ(authors(), std::vector<std::u16string>(3, u"Ana"));
    EXPECT_EQ(undoText(), u"Undo Change Author");
    undo();
    EXPECT_EQ(authors(), before);
    EXPECT_EQ(redoText(), u"Redo Change Author");
    redo();
    EXPECT_EQ(authors(), std::vector<std::u16string>(3, u"Ana"));

    const ItemPtr item = model->items()[0];
    const std::u16string destination = item->dstPath().value();
    // A double-click opens the popup for every field of one item; changing two fields and pressing
    // OK is still one step.
    doubleClickRow(item);
    auto popup = shownPopup<ChangeAllFieldsPopup>();
    ASSERT_TRUE(popup);
    click(*popup->fileNameBox());
    shortcut(mod::kControl, 'A');
    type(u"boom");
    click(*popup->authorBox());
    shortcut(mod::kControl, 'A');
    type(u"Bo");
    click(*popup->okButton());
    // The name typed without an extension becomes the destination "boom.flac".
    EXPECT_EQ(item->dstPath().value(), u"boom.flac");
    EXPECT_EQ(undoText(), u"Undo Change Item");
    undo();
    EXPECT_EQ(item->dstPath().value(), destination);
    EXPECT_EQ(item->author().value(), u"Ana") << "one step took back both fields";
    EXPECT_EQ(undoText(), u"Undo Change Author");

    // Cancel records nothing.
    doubleClickRow(item);
    // Cancel closes the popup without recording, so the top step is still the author change.
    click(*shownPopup<ChangeAllFieldsPopup>()->cancelButton());
    EXPECT_EQ(undoText(), u"Undo Change Author");
}

// Each Enter in a bank field commits one step; the id is made from author and title, "Ann" and
// "Drums" giving "ann.drums".
TEST_F(UndoTest, BankFieldsAndHeaderImageAreSteps) {
    const auto& panel = main->metaDataPanel();
    click(*panel->authorField());
    type(u"Ann");
    shortcut(0, ui::key::kEnter);
    click(*panel->titleField());
    type(u"Drums");
    shortcut(0, ui::key::kEnter);
    EXPECT_EQ(model->id().value(), u"ann.drums");
    EXPECT_EQ(undoText(), u"Undo Change Bank Title");

    // A 2 by 2 image with 16 bytes, all 255, encoded to PNG so the panel reads a real picture
    // file.
    const auto image = graphics::Image::fromPixels(2, 2, std::vector<std::uint8_t>(16, 255));
    const auto png = image.encodePng();
    const auto picture = content("header.png", testing::Bytes(png.begin(), png.end()));
    panel->setHeaderImage(picture);
    EXPECT_EQ(undoText(), u"Undo Set Header Image");
    undo();
    // Undoing the header image clears both the loaded picture and the stored path.
    EXPECT_TRUE(model->headerImage().empty());
    EXPECT_TRUE(model->backgroundPath().empty());
    redo();
    EXPECT_EQ(model->backgroundPath(), picture);
    EXPECT_FALSE(model->headerImage().empty());

    // The two undos take back the image and then the title; the panel's field shows the restored
    // empty value too.
    undo();
    undo();
    EXPECT_EQ(model->name().value(), u"");
    EXPECT_EQ(panel->titleField()->value(), u"");
    EXPECT_EQ(model->id().value(), u"ann") << "the id follows the restored name";
    EXPECT_EQ(undoText(), u"Undo Change Bank Author");
    undo();
    EXPECT_EQ(model->author().value(), u"");
    EXPECT_EQ(redoText(), u"Redo Change Bank Author");
}

// Ctrl+Z is taken, because the focused box uses it for its own typing, while the model's history
// is left alone.
TEST_F(UndoTest, AFocusedTextBoxKeepsItsOwnCtrlZ) {
    addSamples("kit", 2);
    click(*main->metaDataPanel()->titleField());
    type(u"Dr");
    EXPECT_TRUE(undo());
    EXPECT_EQ(model->items().size(), 2u) << "Ctrl+Z in the box did not undo the add";
    // Escape leaves the box without committing, so no bank step was added.
    shortcut(0, ui::key::kEscape);
    EXPECT_EQ(undoText(), u"Undo Add 2 Items");
}

// New and Open replace the working set at once; undo brings all of it back, the project path
// and the edited flag included, and the flag follows undo back to what was saved.
TEST_F(UndoTest, NewAndOpenAreUndoneWholeAndTheEditedFlagFollowsTheSavedState) {
    addSamples("kit", 3);
    model->name().setValue(u"Kit");
    const auto saved = root.path() / "kit.cratewrightproject";
    window->queueDialogAnswer(saved);
    // Saving goes to the queued path, clears the edited flag and adds no step.
    shortcut(mod::kControl, 'S');
    ASSERT_EQ(model->projectPath(), saved);
    EXPECT_FALSE(model->edited().isOn());
    EXPECT_EQ(undoText(), u"Undo Add 3 Items") << "saving is no step";

    shortcut(mod::kControl, 'A');
    shortcut(0, ui::key::kDelete);
    EXPECT_TRUE(model->edited().isOn());
    // The edited flag follows the distance from the saved step, so undoing back to it turns the
    // flag off and redo turns it on.
    undo();
    EXPECT_FALSE(model->edited().isOn()) << "back at what was saved";
    redo();
    EXPECT_TRUE(model->edited().isOn());
    undo();

    const ItemList kit = model->items();
    // New is a step of its own; undoing it restores the items, project path, name and clean flag
    // together.
    shortcut(mod::kControl, 'N');
    EXPECT_TRUE(model->items().empty());
    EXPECT_TRUE(model->projectPath().empty());
    EXPECT_EQ(undoText(), u"Undo New");
    undo();
    EXPECT_EQ(model->items(), kit);
    EXPECT_EQ(model->projectPath(), saved);
    EXPECT_EQ(model->name().value(), u"Kit");
    EXPECT_FALSE(model->edited().isOn());

    // Undoing past the save: the state differs from the file now.
    undo();
    EXPECT_TRUE(model->items().empty());
    EXPECT_TRUE(model->edited().isOn());
    redo();
    EXPECT_FALSE(model->edited().isOn());

    // Open another project over unsaved changes; undo gives them back, still unsaved.
    const auto other = root.path() / "other.cratewrightproject";
    // A minimal project file holding only bank fields and no content, for Open to load.
    std::ofstream(other) << R"({"id":"x","name":"Other","author":"","description":"",)"
                         << R"("backgroundPath":"","content":""})";
    // Deleting everything first leaves unsaved changes, which the undo of Open has to bring back.
    shortcut(mod::kControl, 'A');
    shortcut(0, ui::key::kDelete);
    window->queueDialogAnswer(other);
    shortcut(mod::kControl, 'O');
    EXPECT_EQ(model->name().value(), u"Other");
    EXPECT_EQ(model->projectPath(), other);
    EXPECT_FALSE(model->edited().isOn());
    EXPECT_EQ(undoText(), u"Undo Open");
    // Undoing Open restores the earlier project's path and name with its items still deleted and
    // the flag still on.
    undo();
    EXPECT_EQ(model->name().value(), u"Kit");
    EXPECT_EQ(model->projectPath(), saved);
    EXPECT_TRUE(model->items().empty());
    EXPECT_TRUE(model->edited().isOn());
    redo();
    EXPECT_EQ(model->projectPath(), other);
    EXPECT_FALSE(model->edited().isOn());
}

// While the modal popup is up, the Undo item is disabled and Ctrl+Z leaves the model as it is;
// closing the popup with Escape enables Undo again.
TEST_F(UndoTest, UndoIsOffBehindAModalPopup) {
    addSamples("kit", 2);
    doubleClickRow(model->items()[0]);
    ASSERT_TRUE(shownPopup<ChangeAllFieldsPopup>());
    EXPECT_FALSE(undoEnabled());
    shortcut(mod::kControl, 'Z');
    EXPECT_EQ(model->items().size(), 2u);
    shortcut(0, ui::key::kEscape);
    EXPECT_TRUE(undoEnabled());
}

// A large delete: one step that holds the removed items and their places, no copy of the rest.
TEST_F(UndoTest, TenThousandItemsDeletedAndBack) {
    // Items are built straight on the model, not through the window, so ten thousand rows need no
    // files on disk.
    ItemList items;
    for (int i = 0; i < 10000; ++i) {
        auto item = model->newItem();
        item->setSrcPath(filesFolder() / ("k" + std::to_string(i) + ".wav"));
        item->setCategory(u"samples");
        item->dstPath().setValue(u"k" + base::toUtf16(std::to_string(i)) + u".flac");
        items.push_back(item);
    }
    {
        // The block bounds the step, so the add is one named step that ends before the window
        // settles and the delete is recorded.
        model::EditHistory::Step step(model->history(), u"Add 10000 Items");
        model->addItems(items);
    }
    settle();
    shortcut(mod::kControl, 'A');
    shortcut(0, ui::key::kDelete);
    EXPECT_TRUE(model->items().empty());
    EXPECT_EQ(undoText(), u"Undo Delete 10000 Items");
    undo();
    // Undo brings back all ten thousand pointers in order, and the grid builds a row for each.
    EXPECT_EQ(model->items(), items);
    EXPECT_EQ(main->grid()->items().size(), 10000u);
}

}  // namespace
}  // namespace cw::mainwindow
