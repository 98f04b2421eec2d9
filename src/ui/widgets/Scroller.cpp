/*
 * Scrolls a content component inside a clipping viewport by moving the content's leading margin on
 * one axis. scrollTo records a start and a target position. update then runs on layout passes and
 * requested updates, interpolating between them by elapsed host ticks over animationDuration
 * seconds. Every move goes through setScrollPosition, which keeps the position inside the content
 * and on device pixels. Wheel events, the scroller's own resizes and the content's resizes all
 * feed this path, and fitToContent raises the scroller's minimum size toward the content's
 * preferred size when a fit flag is set.
 */
#include "ui/widgets/Scroller.h"

#include <algorithm>
#include <cmath>

#include "ui/core/UI.h"

namespace cw::ui {

Scroller::Scroller(int32_t orientation)
    : orientation_(orientation), content_(std::make_shared<UIComponent>()) {}

std::shared_ptr<Scroller> Scroller::create(int32_t orientation) {
    auto scroller = std::make_shared<Scroller>(orientation);
    scroller->build();
    return scroller;
}

void Scroller::build() {
    setClipsChildren(true);
    setAccessibleRole(AccessibleRole::ScrollPane);
    // The wheel keeps working while a file is dragged over the window.
    setMetaModeFiltered(false);
    content_->anchorLeftTop(0, 0);
    addChild(content_);
    // A content resize refits the scroller's minimum size; a resize of the scroller re-runs
    // update, which re-clamps the target against the new viewport length.
    contentResized_ = content_->onResized.connect([this](UIComponent&) { fitToContent(); });
    ownResized_ = onResized.connect([this](UIComponent&) { update(); });
    // The listener runs while the event bubbles up, so a nested scroller that already handled the
    // wheel stops outer scrollers from moving too.
    wheelConnection_ = pointerSignal(MouseEvent::Wheel, kBubbling).connect([this](MouseEvent& e) {
        if (e.propagates && !e.handled) wheel(e);
    });
}

Scroller::~Scroller() = default;

// update treats these ticks as milliseconds; without a host every reading is 0.
uint32_t Scroller::now() const {
    auto h = host();
    return h ? h->now() : 0;
}

float Scroller::position() const {
    return vertical() ? content_->margins().top : content_->margins().left;
}

float Scroller::viewportLength() const {
    return vertical() ? height() : width();
}

float Scroller::contentLength() const {
    return vertical() ? content_->height() : content_->width();
}

// Allowed range is [viewport - content, 0]: with viewport 200 and content 500, -350 becomes -300
// and 20 becomes 0, both reported as clamped. Content shorter than the viewport always ends at 0.
// Rounding at scale 2 turns -10.3 into floor(-20.1)/2 = -10.5.
bool Scroller::setScrollPosition(float x) {
    const float v = viewportLength();
    const float c = contentLength();
    bool clamped = false;
    if (c + x < v) {
        x = v - c;
        clamped = true;
    }
    if (x > 0) {
        x = 0;
        clamped = true;
    }
    const float k = scale();
    x = std::floor(x * k + 0.5f) / k;
    Edges m = content_->margins();
    (vertical() ? m.top : m.left) = x;
    content_->setMargins(m);
    return clamped;
}

void Scroller::scrollTo(float x, bool animate) {
    // Brings the position up to date first, so a new animation starts from where the content
    // currently is, even mid-animation.
    update();
    start_ = position();
    target_ = x;
    if (animate && animationDuration_ > 0) {
        startTick_ = now();
        animating_ = true;
        requestUpdate();
        return;
    }
    animating_ = false;
    // start_ and target_ both take the clamped, rounded result, so targetPosition reports where
    // the content really went.
    setScrollPosition(x);
    start_ = target_ = position();
}

void Scroller::update() {
    UIComponent::update();
    // With a duration of 0.0375 s and 15 ticks elapsed, t = 0.015 / 0.0375 = 0.4; a zero duration
    // gives t = 1 and a jump.
    const float t =
        animationDuration_ > 0 ? float(now() - startTick_) * 0.001f / animationDuration_ : 1.0f;
    if (!animating_ || t >= 1) {
        setScrollPosition(target_);
    } else if (!setScrollPosition(start_ + (target_ - start_) * t)) {
        requestUpdate();
        return;
    }
    animating_ = false;
    // Also runs when not animating, so every layout pass re-clamps the target.
    target_ = position();
}

void Scroller::scrollIntoView(float y, bool animate) {
    const float viewport = viewportLength();
    // Compares against target_, where the coordinate will sit once any animation ends: with
    // viewport 200, target -100 and coordinate 350, 250 > 200, so it scrolls to -150 and the
    // coordinate lands on the trailing edge.
    if (y + target_ < 0)
        scrollTo(-y, animate);
    else if (y + target_ > viewport)
        scrollTo(viewport - y, animate);
}

void Scroller::scrollIntoView(const UIComponent& descendant, bool animate) {
    // Subtracting the content's window origin turns window bounds into content coordinates that do
    // not depend on the scroll position.
    const graphics::Rect r = descendant.windowBounds();
    const graphics::Point origin = content_->toWindow({0, 0});
    const float start = vertical() ? r.top - origin.y : r.left - origin.x;
    const float end = vertical() ? r.bottom - origin.y : r.right - origin.x;
    // Its end first, then its start, so a component longer than the viewport shows its start.
    if (end + target_ > viewportLength()) scrollTo(viewportLength() - end, animate);
    if (start + target_ < 0) scrollTo(-start, animate);
}

void Scroller::wheel(MouseEvent& event) {
    if (!wheelEnabled_) return;
    const float delta = vertical() ? event.delta.y : event.delta.x;
    // A touchpad swipe along the other axis is left to a scroller further up.
    if (delta == 0) return;
    // Adds to the target rather than the current position, so quick notches accumulate: target
    // -200, delta 1, step 50 gives -150.
    scrollTo(target_ + delta * wheelStep_, true);
    // Marked handled even when clamped at an end, so enclosing scrollers skip it.
    event.handled = true;
}

void Scroller::setFitWidth(bool fit) {
    if (fit == fitWidth_) return;
    fitWidth_ = fit;
    fitToContent();
}

void Scroller::setFitHeight(bool fit) {
    if (fit == fitHeight_) return;
    fitHeight_ = fit;
    fitToContent();
}

void Scroller::fitToContent() {
    const graphics::Size preferred = content_->preferredSize();
    // A preferred width of 400 under a maximum of 300 sets a minimum of 300.
    if (fitWidth_) setMinimumWidth(std::min(maximumSize().width, preferred.width));
    if (fitHeight_) setMinimumHeight(std::min(maximumSize().height, preferred.height));
    requestUpdate();
}

void Scroller::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    if (std::find(keys.begin(), keys.end(), keys::kBounds) != keys.end()) requestUpdate();
    if (std::find(keys.begin(), keys.end(), keys::kLayout) != keys.end()) fitToContent();
}

}  // namespace cw::ui
