/*
 * Builds the filter bar: a title, then an edit box with an italic hint and a clear cross laid over
 * it, and routes the box's events. Every change to the text, whether typed, set or cleared,
 * reaches changed(). That one method swaps the hint and the cross and re-emits the text. Escape
 * and Enter choose between clearing the box and emitting finished. create() runs build() only
 * after a shared_ptr owns the bar, because weak_from_this() refers to nothing until then.
 */
#include "mainwindow/FilterBar.h"

#include "mainwindow/GridText.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/ScrollableEditBox.h"

namespace cw::mainwindow {

std::shared_ptr<FilterBar> FilterBar::create() {
    auto bar = std::make_shared<FilterBar>();
    bar->build();
    return bar;
}

FilterBar::FilterBar() {
    setSpacing(8);
    setPadding(6, 10, 4, 10);
}

void FilterBar::build() {
    auto title = std::make_shared<GridText>(u"Filter");
    title->setStyle<ui::styles::TextColor>(style<ui::styles::ForegroundColor>());
    title->setVerticalAlignment(ui::Alignment::Center);
    addChild(title);

    // The box and its hint lie over each other; the cross sits at the box's right end.
    auto field = std::make_shared<ui::UIComponent>();
    field->setFixedWidth(kBoxWidth);
    field->setVerticalAlignment(ui::Alignment::Center);
    box_ = ui::ScrollableEditBox::create();
    box_->setHorizontalAlignment(ui::Alignment::Stretch);
    box_->bindBackgroundColor<ui::styles::PanelBackgroundColor>();
    // The right padding of 24 keeps typed text clear of the cross drawn over the box's right end.
    box_->setPadding(3, 24, 3, 8);
    box_->setCornerRadius(3);
    field->addChild(box_);
    hint_ = std::make_shared<ui::Label>(u"Words in name, folder, author or description");
    hint_->setMarkupEnabled(false);
    hint_->setOverflow(ui::Label::Overflow::Elide);
    hint_->setStyle<ui::styles::TextItalic>(true);
    hint_->setStyle<ui::styles::TextColor>(style<ui::styles::ForegroundColor>());
    hint_->setHorizontalAlignment(ui::Alignment::Stretch);
    hint_->setVerticalAlignment(ui::Alignment::Center);
    // These margins match the box's side padding, so the hint starts where typed text would.
    hint_->setMargins(0, 24, 0, 8);
    // Clicks pass through the hint to the edit box beneath it.
    hint_->setReceivesMouse(false);
    // Read as the box's description rather than as a label of its own.
    hint_->setAccessibleRole(ui::AccessibleRole::None);
    field->addChild(hint_);
    clearButton_ = std::make_shared<ui::VectorDrawing>();
    clearButton_->loadDrawing("icons/close.vec");
    clearButton_->setDrawScale(0.7f);
    clearButton_->setOverrideColorEnabled(true);
    clearButton_->bindOverrideColor<ui::styles::TextColor>();
    clearButton_->setHorizontalAlignment(ui::Alignment::End);
    clearButton_->setVerticalAlignment(ui::Alignment::Center);
    clearButton_->setMargins(0, 7, 0, 0);
    // The box starts empty, so the cross stays hidden until changed() sees text.
    clearButton_->setVisibility(ui::Visibility::Collapsed);
    field->addChild(clearButton_);
    addChild(field);

    clearClick_.attach(clearButton_);
    clearClick_.onClick.connect([this](ui::UIComponent&, ui::MouseEvent& e) {
        e.handled = true;
        clear();
    });
    const auto& edit = box_->editBox();
    edit->setAccessibleName(u"Filter");
    edit->setAccessibleDescription(hint_->text());
    edit->onTextChanged.connect([this](ui::EditBox&) { changed(); }, weak_from_this());
    edit->onEscape.connect(
        [this](ui::EditBox&) {
            // With "kick" typed, the first Escape clears the box and the second emits finished.
            if (text().empty())
                finished.emit();
            else
                clear();
        },
        weak_from_this());
    edit->onEnter.connect([this](ui::EditBox&) { finished.emit(); }, weak_from_this());
}

std::u16string FilterBar::text() const {
    return box_->text();
}

void FilterBar::setText(const std::u16string& text) {
    box_->setText(text);  // the box tells changed() when it differs
}

void FilterBar::changed() {
    const std::u16string now = text();
    // The hint and the cross are never shown together: an empty text shows only the hint, any
    // other text shows only the cross.
    hint_->setVisibility(now.empty() ? ui::Visibility::Visible : ui::Visibility::Collapsed);
    clearButton_->setVisibility(now.empty() ? ui::Visibility::Collapsed : ui::Visibility::Visible);
    textChanged.emit(now);
}

}  // namespace cw::mainwindow
