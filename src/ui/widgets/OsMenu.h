#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "ui/core/UIWindow.h"
#include "ui/input/KeyCombination.h"

namespace cw::ui {

// One node of a menu model that a native window shows as its menu bar: an item (a menu when it
// has children) or a separator. The root's children are the menus of the bar.
class OsMenu : public std::enable_shared_from_this<OsMenu> {
public:
    enum class Kind : int32_t { Item = 0, Separator = 1 };

    static std::shared_ptr<OsMenu> create(std::u16string text = {});
    static std::shared_ptr<OsMenu> createSeparator();

    explicit OsMenu(Kind kind, std::u16string text);
    OsMenu(const OsMenu&) = delete;
    OsMenu& operator=(const OsMenu&) = delete;

    Kind kind() const { return kind_; }
    bool isSeparator() const { return kind_ == Kind::Separator; }
    const std::u16string& text() const { return text_; }
    bool enabled() const { return enabled_; }
    bool checked() const { return checked_; }
    const std::vector<KeyCombination>& shortcuts() const { return shortcuts_; }
    const std::vector<std::shared_ptr<OsMenu>>& children() const { return children_; }

    // Each setter emits onChanged only when the value changes.
    void setText(const std::u16string& text);
    void setEnabled(bool enabled);
    void setChecked(bool checked);
    void addShortcut(KeyCombination shortcut);
    // Appends a child and returns it, so menus can be built in one expression per item.
    const std::shared_ptr<OsMenu>& addChild(std::shared_ptr<OsMenu> child);
    // Removes a child; false when it is not one.
    bool removeChild(const std::shared_ptr<OsMenu>& child);

    // The display text of the first shortcut ("Ctrl+S"), empty without shortcuts.
    std::u16string shortcutText() const;

    // Emits onSelected: the user chose the item.
    void select() { onSelected.emit(*this); }

    base::Signal<OsMenu&> onSelected;
    // The text, the enabled or the checked state changed.
    base::Signal<OsMenu&> onChanged;
    // A child was added or removed; a window rebuilds its menu then.
    base::Signal<OsMenu&> onReshaped;

private:
    Kind kind_;
    std::u16string text_;
    bool enabled_ = true;
    bool checked_ = false;
    std::vector<KeyCombination> shortcuts_;
    std::vector<std::shared_ptr<OsMenu>> children_;
};

// Searches the tree depth first in child order, skipping disabled nodes and everything below
// them; selects the first node with a shortcut of exactly these modifiers and this key.
// Returns whether one matched.
bool matchShortcut(OsMenu& root, int32_t modifiers, int32_t keyCode);

// The shortcuts of the menu bar's items, one group per menu in bar order, each item with all of
// its shortcuts ("Ctrl+Q, Alt+F4") and its text without mnemonic marks; items of submenus join
// their menu's group, and menus without shortcuts are left out.
std::vector<ShortcutGroup> listShortcuts(const OsMenu& root);

}  // namespace cw::ui
