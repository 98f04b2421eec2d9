/*
 * Tests the accessibility tree the main window exposes: roles, names, states and descriptions of
 * its parts, and the table's rows and cells. It also covers the notifications sent on change, and
 * actions and text edits made through the accessibility API. The fixture records every
 * onAccessibleChanged notification from the host in `seen`. The helpers walk the tree: collect and
 * all list exposed components depth first, find and withRole pick components by role and name,
 * changed looks up a recorded notification, and tree dumps everything for failure traces. Tests
 * usually clear `seen` before the step they check and call settle before asserting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "base/TextConversion.h"
#include "mainwindow/ChangeAllFieldsPopup.h"
#include "mainwindow/MetaDataPanel.h"
#include "ui/core/UIRoot.h"
#include "ui/input/KeyCodes.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/EditableField.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {
namespace {

using ItemPtr = std::shared_ptr<model::ContentItem>;
using ui::AccessibleChange;
using ui::AccessibleRole;
using ui::UIComponent;

std::string utf8(const std::u16string& s) {
    return base::toUtf8(s);
}

// One line per exposed component: indentation by depth, role, name in quotes.
void dump(const UIComponent& node, int depth, std::string& out) {
    // Writes only the children, not `node` itself, indenting two spaces per depth level, so the
    // dump of the root starts at depth 0 with its children.
    for (const auto& child : node.accessibleChildren()) {
        out += std::string(size_t(depth) * 2, ' ') +
               std::string(ui::accessibleRoleName(child->accessibleRole())) + " \"" +
               utf8(child->accessibleName()) + "\"\n";
        dump(*child, depth + 1, out);
    }
}

// Every exposed component under `node`, depth first.
void collect(const UIComponent::Ptr& node, std::vector<UIComponent::Ptr>& out) {
    // Pre-order: each child comes before its own descendants, and `node` itself is left out.
    for (const auto& child : node->accessibleChildren()) {
        out.push_back(child);
        collect(child, out);
    }
}

class AccessibilityTest : public testing::MainWindowHarness {
protected:
    AccessibilityTest() {
        // The connection is held in `changes` for the fixture's lifetime; each notification stores
        // the component's address together with the kind of change.
        changes =
            host->onAccessibleChanged.connect([this](UIComponent& c, AccessibleChange change) {
                seen.push_back({&c, change});
            });
    }

    std::vector<UIComponent::Ptr> all() {
        std::vector<UIComponent::Ptr> out;
        collect(host->root(), out);
        return out;
    }
    // The first exposed component with that role and name, in tree order.
    UIComponent::Ptr find(AccessibleRole role, const std::u16string& name) {
        // Walks the whole tree on every call, so the result reflects the tree as it is at that
        // moment.
        for (const auto& c : all())
            if (c->accessibleRole() == role && c->accessibleName() == name) return c;
        return nullptr;
    }
    // Returns descendants of `under` with that role, never `under` itself.
    std::vector<UIComponent::Ptr> withRole(const UIComponent::Ptr& under, AccessibleRole role) {
        std::vector<UIComponent::Ptr> found, out;
        collect(under, found);
        for (const auto& c : found)
            if (c->accessibleRole() == role) out.push_back(c);
        return out;
    }
    // True if any notification since the last seen.clear() matches both the component and the kind
    // of change.
    bool changed(const UIComponent* c, AccessibleChange change) const {
        for (const auto& [component, what] : seen)
            if (component == c && what == change) return true;
        return false;
    }
    std::string tree() {
        std::string out;
        dump(*host->root(), 0, out);
        return out;
    }

    base::ScopedConnection changes;
    std::vector<std::pair<const UIComponent*, AccessibleChange>> seen;
};

TEST_F(AccessibilityTest, MainWindowWithASmallProjectIsATableWithNamedParts) {
    // The items are added as kick, snare, hat, but the table shows them sorted by name.
    auto i = add({"kick.wav", "snare.wav", "hat.wav"});
    i["kick.wav"]->author().setValue(u"Ana");
    model->name().setValue(u"Drums");
    main->grid()->selectOnly(i["snare.wav"]);
    settle();
    SCOPED_TRACE(tree());

    struct Expectation {
        AccessibleRole role;
        std::u16string name;
        uint32_t statesOn;
        uint32_t statesOff;
    };
    // Visible, showing and enabled together form the baseline state for every part listed below.
    const uint32_t shown = ui::kAccessibleVisible | ui::kAccessibleShowing | ui::kAccessibleEnabled;
    // Every statesOn bit must be set and every statesOff bit clear: the title field is editable
    // but not focused, and the header button is not checked.
    const std::vector<Expectation> expected{
        {AccessibleRole::ScrollPane, u"", shown, 0},
        {AccessibleRole::Panel, u"Bank", shown, 0},
        {AccessibleRole::Image, u"Header image", shown, 0},
        {AccessibleRole::PushButton, u"Set Header Image", shown, ui::kAccessibleChecked},
        {AccessibleRole::Label, u"Drop header image here", shown, 0},
        {AccessibleRole::TextField, u"Title", shown | ui::kAccessibleEditable,
         ui::kAccessibleFocused},
        {AccessibleRole::TextField, u"Author", shown | ui::kAccessibleEditable, 0},
        {AccessibleRole::TextField, u"Description", shown | ui::kAccessibleEditable, 0},
        {AccessibleRole::TextField, u"Filter", shown | ui::kAccessibleEditable, 0},
        {AccessibleRole::Table, u"Items", shown | ui::kAccessibleFocusable, 0},
        {AccessibleRole::ColumnHeader, u"Name", shown, 0},
        {AccessibleRole::ColumnHeader, u"File Size", shown, 0},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(ui::accessibleRoleName(e.role)) + " " + utf8(e.name));
        const auto c = find(e.role, e.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->accessibleStates() & e.statesOn, e.statesOn);
        EXPECT_EQ(c->accessibleStates() & e.statesOff, 0u);
    }
    // The filter box's hint is its description, not a label of its own.
    EXPECT_FALSE(find(AccessibleRole::Label, u"Words in name, folder, author or description"));
    // The title field reads its value.
    auto* title = find(AccessibleRole::TextField, u"Title")->accessibleText();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->accessibleTextContent(), u"Drums");

    // Rows in display order, named by their texts, the selected one selected; cells as cells.
    const auto table = find(AccessibleRole::Table, u"Items");
    // withRole walks depth first, so the rows come in display order: hat, kick, snare.
    const auto rows = withRole(table, AccessibleRole::TableRow);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> names{"hat", "kick", "snare"};
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(names[r]);
        // A row's name begins with the file's stem, without extension, followed by a comma.
        EXPECT_THAT(utf8(rows[r]->accessibleName()),
                    ::testing::AllOf(::testing::StartsWith(names[r] + ", "),
                                     ::testing::HasSubstr(", Mono, Sample, ")));
        EXPECT_EQ((rows[r]->accessibleStates() & ui::kAccessibleSelected) != 0,
                  names[r] == "snare");
        // Every row is selectable, whether or not it is selected.
        EXPECT_NE(rows[r]->accessibleStates() & ui::kAccessibleSelectable, 0u);
        const auto cells = rows[r]->accessibleChildren();
        // One cell per grid column.
        ASSERT_EQ(cells.size(), main->grid()->columns().size());
        EXPECT_EQ(cells[0]->accessibleRole(), AccessibleRole::TableCell);
        // The first cell is named by the stem alone.
        EXPECT_EQ(utf8(cells[0]->accessibleName()), names[r]);
        // The author cell is drawn by its own parts and reads as the column's text.
        const auto& author = cells[ContentItemGridModel::Author];
        EXPECT_EQ(author->accessibleRole(), AccessibleRole::TableCell);
        EXPECT_EQ(utf8(author->accessibleName()), names[r] == "kick" ? "Ana" : "");
    }
    // Components without a role (containers, the button's inner label) are not seen.
    for (const auto& c : all()) EXPECT_NE(c->accessibleRole(), AccessibleRole::None);
    EXPECT_FALSE(find(AccessibleRole::Label, u"Set Header Image"));
}

TEST_F(AccessibilityTest, RowsFarFromTheViewHaveNoCellsButTheirNames) {
    std::vector<std::string> files;
    // 300 items is far more than the view shows, so the last rows are never given cells.
    for (int n = 0; n < 300; ++n) files.push_back("s" + std::to_string(1000 + n) + ".wav");
    add(files);
    const auto rows = withRole(main->grid(), AccessibleRole::TableRow);
    ASSERT_EQ(rows.size(), 300u);
    // hasCells is false for the last item, yet its row below is still exposed and named.
    EXPECT_FALSE(main->grid()->hasCells(main->grid()->items().back()));
    EXPECT_TRUE(rows.back()->accessibleChildren().empty());
    // Every row is named in order from s1000 to s1299, so a row's name does not depend on its
    // cells.
    for (size_t n = 0; n < rows.size(); ++n)
        EXPECT_THAT(utf8(rows[n]->accessibleName()),
                    ::testing::StartsWith("s" + std::to_string(1000 + n) + ", 0.23"));
}

TEST_F(AccessibilityTest, SortedColumnSaysItsDirectionInItsDescription) {
    add({"a.wav", "b.wav"});
    const auto name = find(AccessibleRole::ColumnHeader, u"Name");
    ASSERT_TRUE(name);
    // An unsorted column has an empty description and a single click action.
    EXPECT_EQ(name->accessibleDescription(), u"");
    ASSERT_EQ(name->accessibleActions().size(), 1u);
    EXPECT_EQ(name->accessibleActions()[0].name, u"click");
    // Repeated clicks cycle through ascending, descending, then unsorted again.
    name->doAccessibleAction(0);
    settle();
    EXPECT_EQ(name->accessibleDescription(), u"Name, sorted ascending");
    EXPECT_TRUE(changed(name.get(), AccessibleChange::Description));
    name->doAccessibleAction(0);
    settle();
    EXPECT_EQ(name->accessibleDescription(), u"Name, sorted descending");
    name->doAccessibleAction(0);
    settle();
    EXPECT_EQ(name->accessibleDescription(), u"");
}

TEST_F(AccessibilityTest, RenameSelectionAndFocusAreAnnounced) {
    auto i = add({"kick.wav", "snare.wav"});
    const auto kickRow = main->grid()->rowOf(i["kick.wav"]);
    const auto snareRow = main->grid()->rowOf(i["snare.wav"]);
    // Only notifications from this point on count.
    seen.clear();

    // A rename reaches the row's name, cells or none.
    i["kick.wav"]->dstPath().setValue(u"samples/Boom.wav");
    settle();
    // The rename changes the destination path, and the row's name follows the new stem "Boom".
    EXPECT_TRUE(changed(kickRow.get(), AccessibleChange::Name));
    EXPECT_THAT(utf8(kickRow->accessibleName()), ::testing::StartsWith("Boom, "));

    // Selection: a click selects a row, Ctrl+Down moves the focused cursor row.
    seen.clear();
    clickRow(i["snare.wav"]);
    EXPECT_TRUE(changed(snareRow.get(), AccessibleChange::States));
    EXPECT_NE(snareRow->accessibleStates() & ui::kAccessibleSelected, 0u);
    // Clicking a row also moves focus to the grid, and the grid's focus change is announced.
    EXPECT_EQ(host->focused(), main->grid());
    EXPECT_NE(main->grid()->accessibleStates() & ui::kAccessibleFocused, 0u);
    EXPECT_TRUE(changed(main->grid().get(), AccessibleChange::States));

    seen.clear();
    clickRow(i["kick.wav"]);
    // Moving the selection announces the row that lost it as well as the one that gained it.
    EXPECT_TRUE(changed(snareRow.get(), AccessibleChange::States));
    EXPECT_EQ(snareRow->accessibleStates() & ui::kAccessibleSelected, 0u);
    EXPECT_NE(kickRow->accessibleStates() & ui::kAccessibleSelected, 0u);

    // The keyboard cursor row is the focused row while the grid has the focus.
    seen.clear();
    window->keyDown(ui::key::kDown);
    settle();
    // The cursor row is looked up after the key press, because Down has moved the cursor.
    const auto cursorRow = main->grid()->rowOf(main->grid()->cursor());
    EXPECT_NE(cursorRow->accessibleStates() & ui::kAccessibleFocused, 0u);
    EXPECT_TRUE(changed(cursorRow.get(), AccessibleChange::States));
}

TEST_F(AccessibilityTest, PopupOpenAndCloseChangeTheWindowsChildren) {
    auto i = add({"kick.wav"});
    seen.clear();
    // Double-clicking a row opens the change popup for that item.
    doubleClickRow(i["kick.wav"]);
    const auto popup = shownPopup<ChangeAllFieldsPopup>();
    ASSERT_TRUE(popup);
    // The popup appears as a new child of the root.
    EXPECT_TRUE(changed(host->root().get(), AccessibleChange::Children));
    const auto dialog = find(AccessibleRole::Dialog, u"Change Item");
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog->accessibleStates() & ui::kAccessibleModal, 0u);
    // The dialog hangs directly off the root.
    EXPECT_EQ(dialog->accessibleParent(), host->root());

    // Its fields are named by their labels and read their values.
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& f : withRole(dialog, AccessibleRole::TextField))
        fields.push_back(
            {utf8(f->accessibleName()), utf8(f->accessibleText()->accessibleTextContent())});
    using ::testing::Pair;
    // Fields in tree order, each named by its label and reading its current value; Author and
    // Folder are empty for this item.
    EXPECT_THAT(fields, ::testing::ElementsAre(Pair("File Name", "kick"),
                                               Pair("Description", ::testing::StartsWith("0.23")),
                                               Pair("Author", ""), Pair("Folder", "")));

    seen.clear();
    // Cancel's click action closes the popup, which again changes the root's children.
    find(AccessibleRole::PushButton, u"Cancel")->doAccessibleAction(0);
    settle();
    EXPECT_TRUE(changed(host->root().get(), AccessibleChange::Children));
    EXPECT_FALSE(find(AccessibleRole::Dialog, u"Change Item"));
}

TEST_F(AccessibilityTest, ClickActionPressesTheButton) {
    const auto button = find(AccessibleRole::PushButton, u"Set Header Image");
    ASSERT_TRUE(button);
    ASSERT_EQ(button->accessibleActions().size(), 1u);
    // Action 0 presses the button, which leads the window to request exactly one dialog.
    EXPECT_TRUE(button->doAccessibleAction(0));
    settle();
    ASSERT_EQ(window->dialogRequests().size(), 1u);
    // Index 1 is out of range for a button with one action, so the call returns false.
    EXPECT_FALSE(button->doAccessibleAction(1));
}

TEST_F(AccessibilityTest, AnAudioRowsPlayButtonIsAButtonThatPlaysIt) {
    auto i = add({"kick.wav"});
    settle();
    std::vector<ItemPtr> played;
    // playClicked records which item the grid was asked to play.
    main->grid()->playClicked.connect([&](const ItemPtr& item) { played.push_back(item); });
    const auto row = withRole(find(AccessibleRole::Table, u"Items"), AccessibleRole::TableRow);
    ASSERT_EQ(row.size(), 1u);
    // The only push button inside the row is its play button.
    const auto buttons = withRole(row[0], AccessibleRole::PushButton);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->accessibleName(), u"Play");
    EXPECT_TRUE(buttons[0]->doAccessibleAction(0));
    EXPECT_EQ(played, std::vector<ItemPtr>{i["kick.wav"]});
}

TEST_F(AccessibilityTest, EditingATextFieldThroughTheApiTypesAndCommits) {
    const auto field = find(AccessibleRole::TextField, u"Title");
    ASSERT_TRUE(field);
    auto* text = field->accessibleText();
    seen.clear();
    // The title starts empty here, so inserting at 0..0 gives "Big Drums", and the model's name
    // takes each edit at once.
    EXPECT_TRUE(text->replaceAccessibleText(0, 0, u"Big Drums"));
    settle();
    EXPECT_EQ(model->name().value(), u"Big Drums");
    EXPECT_TRUE(changed(field.get(), AccessibleChange::Text));
    // Replacing 0..4, "Big ", with nothing leaves "Drums".
    EXPECT_TRUE(text->replaceAccessibleText(0, 4, u""));
    EXPECT_EQ(model->name().value(), u"Drums");
    // As typed: line feeds in a one-line field become spaces, and Undo takes the edit back.
    EXPECT_TRUE(text->replaceAccessibleText(5, 5, u"\nKit"));
    EXPECT_EQ(model->name().value(), u"Drums Kit");
    // End 99 lies past the 9 characters of "Drums Kit", so the call fails and changes nothing.
    EXPECT_FALSE(text->replaceAccessibleText(3, 99, u"x"));
    // Ctrl+Z undoes the newest edit, the "\nKit" insertion, which brings the name back to "Drums".
    shortcut(ui::modifier::kControl, ui::key::letter('Z'));
    EXPECT_EQ(model->name().value(), u"Drums");

    // Focusing the field opens its editor; the caret and selection follow the API.
    EXPECT_TRUE(field->grabAccessibleFocus());
    settle();
    // Taking the accessibility focus opens the field's editor.
    EXPECT_TRUE(std::static_pointer_cast<ui::EditableField>(field)->editing());
    EXPECT_NE(field->accessibleStates() & ui::kAccessibleFocused, 0u);
    seen.clear();
    // Selecting 1..3 in "Drums" covers "ru". Typing X replaces it, giving "DXms", and Enter
    // commits the edit and leaves the field, which clears its focused state.
    EXPECT_TRUE(text->setAccessibleSelection(1, 3));
    EXPECT_EQ(text->accessibleSelection(), (std::pair<int32_t, int32_t>{1, 3}));
    EXPECT_TRUE(changed(field.get(), AccessibleChange::Caret));
    host->character(u'X');
    window->keyDown(ui::key::kEnter);
    settle();
    EXPECT_EQ(model->name().value(), u"DXms");
    EXPECT_EQ(field->accessibleStates() & ui::kAccessibleFocused, 0u);
}

}  // namespace
}  // namespace cw::mainwindow
