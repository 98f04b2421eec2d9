#pragma once

#include <memory>
#include <string>

#include "ui/core/UIComponent.h"

namespace cw::ui {
class Label;
class ScrollableEditBox;
class TextButton;
}  // namespace cw::ui

namespace cw::mainwindow {

// The parts both change popups are made of.
namespace changepopup {

// A label over an edit box, `top` units below the popup's top edge.
struct FieldBlock {
    std::shared_ptr<ui::UIComponent> block;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::ScrollableEditBox> box;
};

struct ButtonRow {
    std::shared_ptr<ui::UIComponent> row;
    std::shared_ptr<ui::TextButton> cancel;
    std::shared_ptr<ui::TextButton> ok;
};

// The popup itself: main background, centred, with a drop shadow and a fixed size.
void stylePopup(ui::UIComponent& popup, float width, float height);
FieldBlock addFieldBlock(ui::UIComponent& popup, float top, const std::u16string& label);
// "Cancel" and "OK" at the bottom right, coloured from the popup's styles.
ButtonRow addButtonRow(ui::UIComponent& popup);
// A line under the block's edit box that says why its text cannot be used; hidden while the
// text is fine.
std::shared_ptr<ui::Label> addReasonLine(FieldBlock& block);
// Shows `reason` on the line, or hides the line when `reason` is empty.
void showReason(ui::Label& line, const std::u16string& reason);

}  // namespace changepopup
}  // namespace cw::mainwindow
