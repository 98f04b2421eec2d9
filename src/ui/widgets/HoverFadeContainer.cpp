#include "ui/widgets/HoverFadeContainer.h"

namespace cw::ui {

HoverFadeContainer::HoverFadeContainer() {
    hover_.setAcceptChildEvents(true);
    hover_.onHoverChanged.connect([this](UIComponent&, MouseEvent&) { follow(false); });
    // Starts at its target without fading; it cannot hand itself to the handler before a
    // shared pointer owns it, so that waits for the first attachment.
    attached_ = onAttachedToHost.connect([this](UIComponent&, const std::shared_ptr<UI>&) {
        if (!hover_.target()) hover_.attach(shared_from_this());
    });
    follow(true);
}

HoverFadeContainer::~HoverFadeContainer() = default;

void HoverFadeContainer::setHoverTarget(const std::shared_ptr<UIComponent>& target) {
    hover_.attach(target);
    follow(false);
}

void HoverFadeContainer::setForcedVisible(bool b) {
    if (forcedVisible_ == b) return;
    forcedVisible_ = b;
    follow(false);
}

void HoverFadeContainer::setInverted(bool b) {
    if (inverted_ == b) return;
    inverted_ = b;
    follow(false);
}

float HoverFadeContainer::targetOpacity() const {
    return (hover_.hovered() != inverted_) || forcedVisible_ ? 1.0f : 0.0f;
}

void HoverFadeContainer::follow(bool immediately) {
    fadeTo(targetOpacity(), immediately);
}

}  // namespace cw::ui
