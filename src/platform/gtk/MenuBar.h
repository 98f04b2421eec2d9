#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/Signal.h"
#include "ui/widgets/OsMenu.h"

namespace cw::platform::gtk {

// A GtkMenuBar that shows an OsMenu tree: texts, shortcut texts beside the items, enabled and
// checked states. Changes of a node update its item in place; a changed tree shape rebuilds the
// bar. Choosing an item selects its node; the shortcut texts are only shown, the toolkit's own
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
    // Rebuilds when nodes were added since the last build (adding a child emits no signal).
    void refreshIfReshaped();

private:
    struct Item {
        std::weak_ptr<ui::OsMenu> node;
        GtkWidget* widget = nullptr;
        GtkWidget* label = nullptr;
        GtkWidget* shortcut = nullptr;
        bool checkable = false;
        std::vector<std::shared_ptr<ui::OsMenu>> children;
        base::ScopedConnection changed;
        MenuBar* owner = nullptr;
    };

    void rebuild();
    void clear();
    void fill(GtkWidget* menuShell, const ui::OsMenu& node);
    GtkWidget* makeItem(const std::shared_ptr<ui::OsMenu>& node);
    void update(Item& item);
    bool reshaped(const ui::OsMenu& node) const;
    static void activated(GtkMenuItem* widget, gpointer data);

    std::function<void()> selected_;
    GtkWidget* bar_;
    std::shared_ptr<ui::OsMenu> menu_;
    std::vector<std::unique_ptr<Item>> items_;
    std::vector<std::shared_ptr<ui::OsMenu>> builtTopLevel_;
    bool updating_ = false;
    guint rebuildSource_ = 0;
};

// A menu text without the "&" marks of keyboard mnemonics ("&&" stays one "&").
std::string menuLabelText(const std::u16string& text);

}  // namespace cw::platform::gtk
