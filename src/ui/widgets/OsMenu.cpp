/*
 * Builds and queries a tree of menu nodes. Nodes come from the factories and are linked with
 * addChild, which emits onReshaped; the setters emit onChanged. matchShortcut walks the tree to
 * emit onSelected for a key press. listShortcuts flattens the tree into per-menu rows of item text
 * and shortcut labels.
 */
#include "ui/widgets/OsMenu.h"

#include <algorithm>

namespace cw::ui {

std::shared_ptr<OsMenu> OsMenu::create(std::u16string text) {
    return std::make_shared<OsMenu>(Kind::Item, std::move(text));
}

std::shared_ptr<OsMenu> OsMenu::createSeparator() {
    return std::make_shared<OsMenu>(Kind::Separator, std::u16string{});
}

OsMenu::OsMenu(Kind kind, std::u16string text) : kind_(kind), text_(std::move(text)) {}

void OsMenu::setText(const std::u16string& text) {
    if (text == text_) return;
    text_ = text;
    onChanged.emit(*this);
}

void OsMenu::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    onChanged.emit(*this);
}

void OsMenu::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    onChanged.emit(*this);
}

// Adding a shortcut emits no signal.
void OsMenu::addShortcut(KeyCombination shortcut) { shortcuts_.push_back(shortcut); }

const std::shared_ptr<OsMenu>& OsMenu::addChild(std::shared_ptr<OsMenu> child) {
    children_.push_back(std::move(child));
    onReshaped.emit(*this);
    // The returned reference points into the child list and stays valid only until that list
    // changes.
    return children_.back();
}

bool OsMenu::removeChild(const std::shared_ptr<OsMenu>& child) {
    // Children are compared by pointer; when the same child was added twice, only its first entry
    // is removed.
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return false;
    children_.erase(found);
    onReshaped.emit(*this);
    return true;
}

std::u16string OsMenu::shortcutText() const {
    return shortcuts_.empty() ? std::u16string{} : shortcuts_.front().displayText();
}

bool matchShortcut(OsMenu& node, int32_t modifiers, int32_t keyCode) {
    // The node itself is tested before its children, so a root with a matching shortcut wins over
    // all of them.
    if (!node.enabled()) return false;
    const auto& shortcuts = node.shortcuts();
    if (std::any_of(shortcuts.begin(), shortcuts.end(),
                    [&](const KeyCombination& k) { return k.matches(modifiers, keyCode); })) {
        node.select();
        return true;
    }
    // Copy the list: a selected item's handler may rebuild the menu.
    const auto children = node.children();
    for (const auto& child : children) {
        if (matchShortcut(*child, modifiers, keyCode)) return true;
    }
    return false;
}

namespace {

// "&Save As..." shows as "Save As..."; "&&" stands for one ampersand.
std::u16string withoutMnemonic(const std::u16string& text) {
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // Whatever character follows an ampersand is kept, so "&&" yields one ampersand; a
        // trailing ampersand stays as it is.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

void collectShortcuts(const OsMenu& node, ShortcutGroup& group) {
    for (const auto& child : node.children()) {
        // Separators are skipped together with anything below them; disabled items are listed like
        // enabled ones.
        if (child->isSeparator()) continue;
        if (!child->shortcuts().empty()) {
            std::u16string keys;
            for (const auto& shortcut : child->shortcuts())
                keys += (keys.empty() ? u"" : u", ") + shortcut.displayText();
            group.rows.emplace_back(withoutMnemonic(child->text()), keys);
        }
        // The search goes on below items with or without shortcuts, so items of submenus land in
        // the same group.
        collectShortcuts(*child, group);
    }
}

}  // namespace

std::vector<ShortcutGroup> listShortcuts(const OsMenu& root) {
    std::vector<ShortcutGroup> groups;
    // Only the descendants of each bar menu are collected; a shortcut on a bar menu itself is not
    // listed.
    for (const auto& menu : root.children()) {
        ShortcutGroup group{withoutMnemonic(menu->text()), {}};
        collectShortcuts(*menu, group);
        if (!group.rows.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace cw::ui
