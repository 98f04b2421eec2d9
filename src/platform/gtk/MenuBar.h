#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/Signal.h"
#include "ui/widgets/OsMenu.h"

namespace cw::platform::gtk {

// A GtkMenuBar that shows an OsMenu tree: texts, shortcut texts beside the items, enabled and
// checked states. Changes of a node update its item in place; a child added or removed anywhere
// rebuilds the bar. Choosing an item selects its node; the shortcut texts are only shown, the toolkit's own
// shortcut matching acts on keys.
class MenuBar {
public:
    // `selected` runs after a node was selected (the window validates its host then).
    explicit MenuBar(std::function<void()> selected);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    GtkWidget* widget() const { return bar_; }
    void setMenu(std::shared_ptr<ui::OsMenu> menu);

private:
    struct Item {
        std::weak_ptr<ui::OsMenu> node;
        GtkWidget* widget = nullptr;
        GtkWidget* label = nullptr;
        GtkWidget* shortcut = nullptr;
        bool checkable = false;
        // The letter Alt (in the bar) or the plain key (in an open menu) chooses the item by.
        char16_t mnemonic = 0;
        base::ScopedConnection changed;
        base::ScopedConnection reshaped;
        MenuBar* owner = nullptr;
    };

    void rebuild();
    void clear();
    void fill(GtkWidget* menuShell, const ui::OsMenu& node);
    GtkWidget* makeItem(const std::shared_ptr<ui::OsMenu>& node, char16_t mnemonic);
    void update(Item& item);
    // Rebuilds on the next turn of the loop, once for any number of changes.
    void scheduleRebuild();
    static void activated(GtkMenuItem* widget, gpointer data);

    std::function<void()> selected_;
    GtkWidget* bar_;
    std::shared_ptr<ui::OsMenu> menu_;
    std::vector<std::unique_ptr<Item>> items_;
    base::ScopedConnection rootReshaped_;
    bool updating_ = false;
    guint rebuildSource_ = 0;
};

// A menu text without the "&" marks of keyboard mnemonics ("&&" stays one "&").
std::string menuLabelText(const std::u16string& text);

// The mnemonic letters of the items of one menu (lower case; 0 for none): a letter marked with
// "&" is kept; the others take, in item order, the first letter of a word of their text that
// no earlier item has, else any such letter of their text.
std::vector<char16_t> assignMnemonics(const std::vector<std::u16string>& texts);

// The text as a GTK mnemonic label: "_" before the mnemonic letter (either case) where it
// starts a word, else before its first occurrence; other underscores doubled; no mark when the
// letter does not occur.
std::string mnemonicLabel(const std::u16string& text, char16_t mnemonic);

}  // namespace cw::platform::gtk
