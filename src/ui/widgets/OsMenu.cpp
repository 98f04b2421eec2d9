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

void OsMenu::addShortcut(KeyCombination shortcut) { shortcuts_.push_back(shortcut); }

const std::shared_ptr<OsMenu>& OsMenu::addChild(std::shared_ptr<OsMenu> child) {
    children_.push_back(std::move(child));
    onReshaped.emit(*this);
    return children_.back();
}

bool OsMenu::removeChild(const std::shared_ptr<OsMenu>& child) {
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

}  // namespace cw::ui
