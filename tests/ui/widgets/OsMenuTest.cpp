/*
 * Checks a menu tree held in memory: items with text, shortcuts, enabled and checked state, and
 * the signals fired when these change. matchShortcut searches from the root for an enabled item
 * whose shortcut matches the modifiers and key exactly, and fires that item's onSelected, which
 * the fixture records by text. The last test checks listShortcuts. It groups items that have
 * shortcuts under their top-level menu and shows their text with the & markers resolved.
 */
#include "ui/widgets/OsMenu.h"

#include <gtest/gtest.h>

namespace cw::ui {
namespace {

using namespace modifier;

struct MenuFixture : ::testing::Test {
    // File holds Save (Ctrl+S), Save As... (Ctrl+Shift+S) and a separator. Edit holds Delete,
    // bound to both Delete and Backspace.
    MenuFixture() {
        file = root->addChild(OsMenu::create(u"File"));
        save = file->addChild(OsMenu::create(u"Save"));
        save->addShortcut({kControl, key::letter('S')});
        saveAs = file->addChild(OsMenu::create(u"Save As..."));
        saveAs->addShortcut({kControl | kShift, key::letter('S')});
        file->addChild(OsMenu::createSeparator());
        edit = root->addChild(OsMenu::create(u"Edit"));
        remove = edit->addChild(OsMenu::create(u"Delete"));
        remove->addShortcut({0, key::kDelete});
        remove->addShortcut({0, key::kBackspace});
        for (auto* item : {&save, &saveAs, &remove}) {
            (*item)->onSelected.connect([this](OsMenu& m) { selected.push_back(m.text()); });
        }
    }

    std::shared_ptr<OsMenu> root = OsMenu::create();
    std::shared_ptr<OsMenu> file, save, saveAs, edit, remove;
    std::vector<std::u16string> selected;
};

TEST_F(MenuFixture, ShortcutsMatchExactModifiers) {
    // Ctrl+Shift+S picks Save As..., not Save, while any extra or missing modifier matches
    // nothing.
    EXPECT_TRUE(matchShortcut(*root, kControl | kShift, key::letter('S')));
    EXPECT_TRUE(matchShortcut(*root, kControl, key::letter('S')));
    EXPECT_FALSE(matchShortcut(*root, kControl | kAlt, key::letter('S')));
    EXPECT_FALSE(matchShortcut(*root, 0, key::letter('S')));
    // Only the two matching presses fired, in the order they were sent.
    EXPECT_EQ(selected, (std::vector<std::u16string>{u"Save As...", u"Save"}));
}

TEST_F(MenuFixture, DisabledItemsAndMenusIgnoreTheirKeys) {
    remove->setEnabled(false);
    EXPECT_FALSE(matchShortcut(*root, 0, key::kDelete));
    remove->setEnabled(true);
    EXPECT_TRUE(matchShortcut(*root, 0, key::kDelete));
    file->setEnabled(false);
    // Disabling File stops Ctrl+S even though Save itself is still enabled.
    EXPECT_FALSE(matchShortcut(*root, kControl, key::letter('S')));
    EXPECT_EQ(selected, (std::vector<std::u16string>{u"Delete"}));
}

TEST_F(MenuFixture, SecondShortcutActsButOnlyTheFirstIsShown) {
    // shortcutText shows only the first shortcut. A menu with no shortcut gives an empty string.
    EXPECT_EQ(remove->shortcutText(), u"Delete");
    EXPECT_TRUE(matchShortcut(*root, 0, key::kBackspace));
    EXPECT_EQ(selected, (std::vector<std::u16string>{u"Delete"}));
    EXPECT_EQ(saveAs->shortcutText(), u"Ctrl+Shift+S");
    EXPECT_EQ(file->shortcutText(), u"");
}

TEST_F(MenuFixture, ChangedFiresOnlyOnRealChanges) {
    int changes = 0;
    save->onChanged.connect([&](OsMenu&) { ++changes; });
    // Setting the values an item already holds fires nothing.
    save->setText(u"Save");
    save->setEnabled(true);
    save->setChecked(false);
    EXPECT_EQ(changes, 0);
    save->setText(u"Save Bank");
    save->setEnabled(false);
    save->setChecked(true);
    EXPECT_EQ(changes, 3);
}

TEST_F(MenuFixture, AddingOrRemovingAChildReshapesItsParentOnly) {
    std::vector<std::u16string> reshaped;
    // The connections are held for the whole test so that every reshape is recorded.
    std::vector<base::ScopedConnection> connections;
    for (const auto& node : {root, file, edit})
        connections.push_back(
            node->onReshaped.connect([&](OsMenu& m) { reshaped.push_back(m.text()); }));
    auto recent = file->addChild(OsMenu::create(u"Recent"));
    EXPECT_TRUE(file->removeChild(recent));
    EXPECT_FALSE(edit->removeChild(recent));  // not a child of it: no signal
    save->setText(u"Save Bank");              // a change of text is no change of shape
    // File reshapes once for the add and once for the remove. Root and Edit never do.
    EXPECT_EQ(reshaped, (std::vector<std::u16string>{u"File", u"File"}));
}

}  // namespace
}  // namespace cw::ui

namespace cw::ui {
namespace {

TEST(ShortcutList, FollowsTheMenusItemsAndTheirShortcuts) {
    auto root = OsMenu::create();
    auto file = root->addChild(OsMenu::create(u"&File"));
    file->addChild(OsMenu::create(u"&Save"))->addShortcut({modifier::kControl, key::letter('S')});
    file->addChild(OsMenu::create(u"Generate..."));  // no shortcut: not listed
    file->addChild(OsMenu::createSeparator());
    auto exit = file->addChild(OsMenu::create(u"E&xit"));
    exit->addShortcut({modifier::kControl, key::letter('Q')});
    exit->addShortcut({modifier::kAlt, key::function(4)});
    auto recent = file->addChild(OsMenu::create(u"Open Recent"));
    // A doubled && stands for a literal ampersand and is listed as "Snare & Kit". Items nested
    // deeper, like those under Open Recent, still appear in the File group.
    recent->addChild(OsMenu::create(u"Snare && Kit"))->addShortcut({modifier::kControl, key::digit(1)});
    root->addChild(OsMenu::create(u"Help"))->addChild(OsMenu::create(u"About"));

    const auto groups = listShortcuts(*root);
    ASSERT_EQ(groups.size(), 1u);  // Help has no shortcuts
    EXPECT_EQ(groups[0].heading, u"File");
    using Row = std::pair<std::u16string, std::u16string>;
    // Rows keep menu order, and several shortcuts for one item are joined with a comma.
    EXPECT_EQ(groups[0].rows, (std::vector<Row>{{u"Save", u"Ctrl+S"},
                                                {u"Exit", u"Ctrl+Q, Alt+F4"},
                                                {u"Snare & Kit", u"Ctrl+1"}}));

    // A renamed item is listed under its new text.
    exit->setText(u"Quit");
    EXPECT_EQ(listShortcuts(*root)[0].rows[1].first, u"Quit");
}

}  // namespace
}  // namespace cw::ui
