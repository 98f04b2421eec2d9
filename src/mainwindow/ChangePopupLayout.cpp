/*
 * Builders for the parts shared by both change popups: the popup frame, a label-over-edit-box
 * block, the Cancel/OK row and a reason line. Each builder creates the widgets, adds them as
 * children of the popup or block, and returns shared pointers to them so the popup can wire
 * signals and change text later. showReason() then toggles the reason line from a single string.
 */
#include "mainwindow/ChangePopupLayout.h"

#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/ListContainer.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow::changepopup {

using namespace cw::ui;

void stylePopup(UIComponent& popup, float width, float height) {
    popup.bindBackgroundColor<styles::MainBackgroundColor>();
    popup.setHorizontalAlignment(Alignment::Center);
    popup.setVerticalAlignment(Alignment::Center);
    popup.setShadowSize(5);
    popup.setFixedSize(width, height);
}

FieldBlock addFieldBlock(UIComponent& popup, float top, const std::u16string& text) {
    auto block = std::make_shared<ListContainer>(ListContainer::Vertical);
    block->setVerticalAlignment(Alignment::Start);
    block->setHorizontalAlignment(Alignment::Stretch);
    block->setPadding(0, 8, 0, 8);
    // Only the top margin varies, which is how each block is stacked at its own height inside the
    // popup.
    block->setMargins(top, 0, 0, 0);

    auto label = std::make_shared<Label>(text);
    // Markup is off so titles and item text are shown literally.
    label->setMarkupEnabled(false);
    label->setHorizontalAlignment(Alignment::Stretch);
    label->setVerticalAlignment(Alignment::Stretch);
    label->setPadding(4, 0, 4, 8);
    label->setMargins(0, 16, 0, 16);
    label->setCornerRadius(0);
    block->addChild(label);

    auto box = ScrollableEditBox::create();
    box->setHorizontalAlignment(Alignment::Stretch);
    box->setVerticalAlignment(Alignment::Stretch);
    box->bindBackgroundColor<styles::PanelBackgroundColor>();
    box->setPadding(4, 0, 4, 8);
    box->setMargins(0, 16, 0, 16);
    box->setCornerRadius(3);
    block->addChild(box);
    // The edit box is announced by the label's text, including text set on the label later.
    box->editBox()->setAccessibleLabel(label);

    popup.addChild(block);
    return {block, label, box};
}

namespace {

std::shared_ptr<TextButton> makeButton(const UIComponent& popup, const std::u16string& text) {
    auto button = TextButton::create(text);
    // Accent colours come from the popup's styles, so both buttons match the popup they sit on.
    button->setAccentStyle(popup);
    button->setFocusableWhenEnabled(true);
    return button;
}

}  // namespace

ButtonRow addButtonRow(UIComponent& popup) {
    auto row = std::make_shared<ListContainer>(ListContainer::Horizontal);
    row->setHorizontalAlignment(Alignment::End);
    row->setVerticalAlignment(Alignment::End);
    row->setPadding(0, 24, 32, 0);

    // Cancel is added before OK, so in the horizontal row OK is on the right.
    auto cancel = makeButton(popup, u"Cancel");
    cancel->setFixedSize(65, 24);
    cancel->setHorizontalAlignment(Alignment::Center);
    cancel->setVerticalAlignment(Alignment::Stretch);
    cancel->innerRow()->setHorizontalAlignment(Alignment::Center);
    cancel->setPaddingLeft(12);
    row->addChild(cancel);

    auto ok = makeButton(popup, u"OK");
    ok->setFixedWidth(65);
    ok->setHorizontalAlignment(Alignment::Stretch);
    ok->setVerticalAlignment(Alignment::Stretch);
    ok->setPaddingLeft(24);
    ok->setMargins(0, 0, 0, 16);
    row->addChild(ok);

    popup.addChild(row);
    return {row, cancel, ok};
}

std::shared_ptr<Label> addReasonLine(FieldBlock& block) {
    auto line = std::make_shared<Label>(u"");
    line->setMarkupEnabled(false);
    line->setHorizontalAlignment(Alignment::Stretch);
    line->setPadding(2, 0, 0, 8);
    line->setMargins(0, 16, 0, 16);
    // The alert colour is read from the block's style and set as this label's text colour.
    line->setStyle<styles::TextColor>(block.block->style<styles::AlertColor>());
    // Starts collapsed so an empty reason takes no space until showReason() gives it text.
    line->setVisibility(Visibility::Collapsed);
    // Added after the label and box, so the line sits beneath the edit box inside the same block.
    block.block->addChild(line);
    return line;
}

void showReason(Label& line, const std::u16string& reason) {
    line.setText(reason);
    // Collapsed rather than merely hidden, so the layout closes up when there is no reason.
    line.setVisibility(reason.empty() ? Visibility::Collapsed : Visibility::Visible);
}

}  // namespace cw::mainwindow::changepopup
