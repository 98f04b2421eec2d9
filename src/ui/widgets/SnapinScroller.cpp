/*
 * Extends Scroller with a scrollbar child laid over the trailing edge and an option that stretches
 * the content to at least the viewport length. build runs after Scroller::build and marks both
 * options invalid, so the first propertiesChanged pass applies them. Later, the setters invalidate
 * their field, and propertiesChanged dispatches to applySnap or applyScrollbarMode. Resizes
 * reapply the snap because they change the viewport length.
 */
#include "ui/widgets/SnapinScroller.h"

namespace cw::ui {

SnapinScroller::SnapinScroller(int32_t orientation)
    : Scroller(orientation), scrollbar_(Scrollbar::create()) {}

void SnapinScroller::build() {
    Scroller::build();
    // Stays collapsed until the first propertiesChanged pass applies the scrollbar mode.
    scrollbar_->setVisibility(Visibility::Collapsed);
    scrollbar_->setCornerRadius(4);
    addChild(scrollbar_);
    applyOrientation();
    resized_ = onResized.connect([this](UIComponent&) { applySnap(); });
    // shared_from_this works here only because create builds the scroller after make_shared.
    scrollbar_->setScroller(std::static_pointer_cast<Scroller>(shared_from_this()));
    // A new component treats every property as changed at its first validation.
    invalidate(&snapContent_);
    invalidate(&scrollbarMode_);
}

SnapinScroller::~SnapinScroller() = default;

std::shared_ptr<SnapinScroller> SnapinScroller::create(int32_t orientation) {
    auto scroller = std::make_shared<SnapinScroller>(orientation);
    scroller->build();
    return scroller;
}

void SnapinScroller::setSnapContent(bool snap) {
    if (snap == snapContent_) return;
    snapContent_ = snap;
    invalidate(&snapContent_);
}

void SnapinScroller::setScrollbarMode(int32_t mode) {
    if (mode == scrollbarMode_) return;
    scrollbarMode_ = mode;
    invalidate(&scrollbarMode_);
}

void SnapinScroller::propertiesChanged(const Keys& keys) {
    Scroller::propertiesChanged(keys);
    if (keys.containsAny({&snapContent_, keys::kBounds})) applySnap();
    if (keys.contains(&scrollbarMode_)) applyScrollbarMode();
}

void SnapinScroller::applySnap() {
    // With snap off the minimum drops to 0, so the content returns to its own length; with snap on
    // and a 300-unit viewport, the content is at least 300 long.
    const float length = snapContent_ ? viewportLength() : 0;
    if (vertical())
        content()->setMinimumHeight(length);
    else
        content()->setMinimumWidth(length);
}

void SnapinScroller::applyScrollbarMode() {
    // Any value outside the enum falls to the default branch, the same as Hidden.
    switch (scrollbarMode_) {
        case AlwaysVisible:
            scrollbar_->setAutoHide(false);
            scrollbar_->setVisibility(Visibility::Visible);
            break;
        case AutoHide:
            scrollbar_->setAutoHide(true);
            scrollbar_->setVisibility(Visibility::Visible);
            break;
        default:
            scrollbar_->setAutoHide(false);
            scrollbar_->setVisibility(Visibility::Collapsed);
            break;
    }
}

void SnapinScroller::applyOrientation() {
    scrollbar_->setOrientation(orientation());
    // Vertical: full height along the right edge; horizontal: full width along the bottom.
    if (vertical()) {
        scrollbar_->anchorTop(0);
        scrollbar_->anchorBottom(0);
        scrollbar_->anchorRight(0);
    } else {
        scrollbar_->anchorLeft(0);
        scrollbar_->anchorRight(0);
        scrollbar_->anchorBottom(0);
    }
}

}  // namespace cw::ui
