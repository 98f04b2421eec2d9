/*
 * Builds a single notice: a horizontal line of icon, text label and buttons, with a collapsed
 * scroller of detail lines below it. makeButton appends each button to the line, so the build
 * order leaves Details and the close button last, which addAction relies on. The notice uses its
 * own text as its accessible name, notifying on each setText, and asks to be removed only by
 * emitting closed.
 */
#include "mainwindow/Notice.h"

#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/SnapinScroller.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {

namespace {

// The open details take at most this height; more lines scroll.
constexpr float kDetailsHeight = 132;

}  // namespace

// build runs after make_shared because the click handlers are connected with weak_from_this, which
// is empty during construction.
std::shared_ptr<Notice> Notice::create(Kind kind, std::u16string text) {
    auto notice = std::make_shared<Notice>();
    notice->build(kind);
    notice->setText(std::move(text));
    return notice;
}

Notice::Notice() : ui::ListContainer(Vertical) {}

void Notice::build(Kind kind) {
    auto self = weak_from_this();
    setHorizontalAlignment(ui::Alignment::Stretch);
    bindBackgroundColor<ui::styles::PanelBackgroundColor>();
    setPadding(4, 8, 4, 8);

    line_ = std::make_shared<ui::ListContainer>(Horizontal);
    line_->setHorizontalAlignment(ui::Alignment::Stretch);
    line_->setSpacing(8);
    addChild(line_);

    auto icon = std::make_shared<ui::VectorDrawing>();
    // Any kind other than Warning gets the check icon.
    icon->loadDrawing(kind == Kind::Warning ? "icons/warning.vec" : "icons/check.vec");
    icon->setVerticalAlignment(ui::Alignment::Center);
    line_->addChild(icon);

    setAccessibleRole(ui::AccessibleRole::Notification);
    label_ = std::make_shared<ui::Label>();
    // The label is kept out of accessibility so the text is announced once, as the notification's
    // own name.
    label_->setAccessibleRole(ui::AccessibleRole::None);
    // Markup is off, so the text shows exactly as given, markup characters included.
    label_->setMarkupEnabled(false);
    label_->setOverflow(ui::Label::Overflow::Elide);
    label_->setHorizontalAlignment(ui::Alignment::Stretch);
    label_->setVerticalAlignment(ui::Alignment::Center);
    label_->setStyle<ui::styles::TextColor>(style<ui::styles::ForegroundColor>());
    line_->addChild(label_);

    detailsButton_ = makeButton(u"Details");
    // Stays hidden until setDetails gives at least one line.
    detailsButton_->setVisibility(ui::Visibility::Collapsed);
    detailsButton_->clicked().connect(
        [this](ui::UIComponent&, ui::MouseEvent&) { setDetailsOpen(!detailsOpen_); }, self);

    closeButton_ = makeButton({});
    closeButton_->setIconName("icons/close.vec");
    closeButton_->setIconSize(10, 10);
    closeButton_->clicked().connect(
        [this](ui::UIComponent&, ui::MouseEvent&) { closed.emit(*this); }, self);

    detailsView_ = ui::SnapinScroller::create(Vertical);
    detailsView_->setScrollbarMode(ui::SnapinScroller::AutoHide);
    detailsView_->setHorizontalAlignment(ui::Alignment::Stretch);
    detailsView_->setMaximumHeight(kDetailsHeight);
    detailsView_->setMargins(4, 24, 0, 0);
    detailsView_->content()->setHorizontalAlignment(ui::Alignment::Stretch);
    detailsView_->setVisibility(ui::Visibility::Collapsed);
    detailsList_ = std::make_shared<ui::ListContainer>(Vertical);
    detailsList_->setHorizontalAlignment(ui::Alignment::Stretch);
    detailsView_->content()->addChild(detailsList_);
    addChild(detailsView_);
}

std::shared_ptr<ui::TextButton> Notice::makeButton(std::u16string text) {
    auto button = ui::TextButton::create(std::move(text));
    button->setVerticalAlignment(ui::Alignment::Center);
    button->setPadding(3, 10, 3, 10);
    button->setCornerRadius(3);
    button->setFocusableWhenEnabled(true);
    // Buttons reverse the panel colours: the active colour sits behind text in the control
    // background colour, and the handle colour shows on hover and press.
    button->setStyle<ui::TextButton::BackgroundColor>(style<ui::styles::ActiveColor>());
    button->setStyle<ui::styles::TextColor>(style<ui::styles::ControlBackgroundColor>());
    button->setStyle<ui::styles::TextColorHover>(style<ui::styles::ControlBackgroundColor>());
    button->setStyle<ui::TextButton::HoveredBackgroundColor>(style<ui::styles::HandleColor>());
    button->setStyle<ui::TextButton::ClickedBackgroundColor>(style<ui::styles::HandleColor>());
    line_->addChild(button);
    return button;
}

void Notice::setText(std::u16string text) {
    text_ = std::move(text);
    label_->setText(text_);
    notifyAccessible(ui::AccessibleChange::Name);
}

void Notice::setDetails(const std::vector<std::u16string>& lines) {
    detailLines_ = lines;
    // Both the stored lines and their labels are replaced. An empty list collapses the button and
    // closes the view.
    detailsList_->removeAllChildren();
    for (const std::u16string& line : lines) {
        auto label = std::make_shared<ui::Label>(line);
        label->setMarkupEnabled(false);
        label->setOverflow(ui::Label::Overflow::Elide);
        label->setHorizontalAlignment(ui::Alignment::Stretch);
        label->setStyle<ui::styles::TextColor>(style<ui::styles::ForegroundColor>());
        detailsList_->addChild(label);
    }
    detailsButton_->setVisibility(lines.empty() ? ui::Visibility::Collapsed
                                                : ui::Visibility::Visible);
    if (lines.empty()) setDetailsOpen(false);
}

std::shared_ptr<ui::TextButton> Notice::addAction(std::u16string text) {
    auto button = makeButton(std::move(text));
    // Actions stand before "Details" and the close button.
    button->removeFromParent();
    // makeButton appended the button last; after removing it, size() - 2 is the slot before
    // Details and the close button. Example: icon, label, Details and close make 4 children, so
    // the first action goes in at index 2, and later actions follow earlier ones.
    line_->insertChild(line_->children().size() - 2, button);
    return button;
}

void Notice::setDetailsOpen(bool open) {
    // Opening is refused while there are no detail lines, so an empty list is never shown.
    detailsOpen_ = open && !detailLines_.empty();
    detailsButton_->setText(detailsOpen_ ? u"Hide Details" : u"Details");
    detailsView_->setVisibility(detailsOpen_ ? ui::Visibility::Visible : ui::Visibility::Collapsed);
}

}  // namespace cw::mainwindow
