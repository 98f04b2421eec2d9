#include "ui/widgets/HoverFadeContainer.h"

namespace cw::ui {

HoverFadeContainer::HoverFadeContainer() {
    hoverHandler_.setAcceptChildEvents(true);
    connections_.emplace_back(
        hoverHandler_.onHoverChanged.connect([this](UIComponent&, MouseEvent&) { follow(false); }));
    // The handler needs a shared pointer to this container, which exists once it is in a tree.
    connections_.emplace_back(
        onAttachedToHost.connect([this](UIComponent&, const std::shared_ptr<UI>&) {
            if (ownTarget_ && !hoverHandler_.target()) hoverHandler_.attach(shared_from_this());
        }));
    follow(true);
}

HoverFadeContainer::~HoverFadeContainer() = default;

void HoverFadeContainer::setHoverTarget(const std::shared_ptr<UIComponent>& component) {
    ownTarget_ = component.get() == this;
    hoverHandler_.attach(component);
    follow(false);
}

void HoverFadeContainer::setForcedVisible(bool b) {
    if (b == forcedVisible_) return;
    forcedVisible_ = b;
    follow(false);
}

void HoverFadeContainer::setInverted(bool b) {
    if (b == inverted_) return;
    inverted_ = b;
    follow(false);
}

float HoverFadeContainer::targetFor() const {
    return (hoverHandler_.hovered() != inverted_) || forcedVisible_ ? 1.0f : 0.0f;
}

// Until it is shown there is nothing to animate: it starts at its target.
void HoverFadeContainer::follow(bool immediately) {
    fadeTo(targetFor(), immediately || !host());
}

}  // namespace cw::ui
