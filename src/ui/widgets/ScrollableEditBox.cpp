#include "ui/widgets/ScrollableEditBox.h"

#include <algorithm>

#include "ui/style/Styles.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/SnapinScroller.h"

namespace cw::ui {

namespace {
// Far beyond any box, so a press anywhere over the scroller reaches the edit box.
constexpr float kReach = 10000;
}  // namespace

std::shared_ptr<ScrollableEditBox> ScrollableEditBox::create() {
    auto box = std::make_shared<ScrollableEditBox>();
    box->build();
    return box;
}

ScrollableEditBox::ScrollableEditBox() = default;
ScrollableEditBox::~ScrollableEditBox() = default;

void ScrollableEditBox::build() {
    bindBackgroundColor<styles::ControlBackgroundColor>();
    scroller_ = SnapinScroller::create(Scroller::Horizontal);
    scroller_->fill(0);
    // A one-line box scrolls only to follow its caret: tools see just the text field.
    scroller_->setAccessibleRole(AccessibleRole::None);
    scroller_->setSnapContent(true);
    addChild(scroller_);

    editBox_ = EditBox::create();
    editBox_->fill(0);
    editBox_->setHitRect({-kReach, -kReach, kReach, kReach});
    scroller_->content()->addChild(editBox_);
    editBox_->setScroller(scroller_);
    editBox_->onResized.connect([this](UIComponent&) { fitHeightToText(); }, weak_from_this());
    configure();
}

void ScrollableEditBox::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    if (std::find(keys.begin(), keys.end(), keys::kLayout) != keys.end()) fitHeightToText();
}

// The scroller takes whatever room it is given, so the box itself asks for the text's height.
void ScrollableEditBox::fitHeightToText() {
    const Edges& m = scroller_->margins();
    setMinimumHeight(editBox_->height() + padding().top + padding().bottom + m.top + m.bottom);
}

// The single-line configuration: no scrollbar, the text at the top left, no wrapping.
void ScrollableEditBox::configure() {
    scroller_->setScrollbarMode(2);
    const auto& content = scroller_->content();
    content->setHorizontalAlignment(Alignment::Start);
    content->setVerticalAlignment(Alignment::Stretch);
    content->setPaddingRight(0);
    content->setPaddingTop(0);
    editBox_->setHorizontalAlignment(Alignment::Start);
    editBox_->setVerticalAlignment(Alignment::Start);
    editBox_->setMultiLine(false);
}

std::u16string ScrollableEditBox::text() const {
    return editBox_->text();
}

void ScrollableEditBox::setText(const std::u16string& text) {
    editBox_->setText(text);
}

}  // namespace cw::ui
