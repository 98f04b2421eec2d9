/*
 * Fades a container's layer opacity from from_ to to_ over fadeDelay_ plus fadeDuration_ seconds,
 * timed with the host's millisecond ticks. A container with no host starts its fade when it is
 * attached. update polls each frame until the fade ends, then removes or collapses a container
 * that faded to zero.
 */
#include "ui/widgets/FadeContainer.h"

#include <algorithm>
#include <cmath>

#include "ui/core/UI.h"

namespace cw::ui {

FadeContainer::FadeContainer() {
    // Starts fully transparent.
    setLayerPaint(graphics::LayerPaint{0.0f, std::nullopt});
    attached_ = onAttachedToHost.connect([this](UIComponent&, const std::shared_ptr<UI>& host) {
        if (startTick_) return;
        if (completeOnAttach_)
            completeAt(host->now());
        else
            startTick_ = host->now();
        completeOnAttach_ = false;
        applyOpacity(opacity());
        requestUpdate();
    });
}

uint32_t FadeContainer::now() const {
    auto h = host();
    return h ? h->now() : 0;
}

float FadeContainer::progressAt(uint32_t time) const {
    if (!startTick_) return 0;
    if (length_ <= 0) return 1;
    // Example: with a duration of 0.2 and a delay of 0.1, delayShare is 0.5; at 150 ms the raw
    // value 0.5 becomes 0.25, which is 50 ms into the 200 ms fade.
    float p = std::clamp(float(time - *startTick_) * 0.001f / length_, 0.0f, 1.0f);
    if (fadeDuration_ > 0) {
        const float delayShare = fadeDelay_ / fadeDuration_;
        p = std::clamp((delayShare + 1) * p - delayShare, 0.0f, 1.0f);
    }
    return p;
}

float FadeContainer::opacity() const {
    const float p = progressAt(now());
    return (1 - p) * from_ + p * to_;
}

bool FadeContainer::fading() const {
    return progressAt(now()) < 1;
}

void FadeContainer::completeAt(uint32_t time) {
    // Puts the start more than length_ in the past. For example, at 0.3 s it is set 301 ms back,
    // so progress clamps to 1.
    startTick_ = time - uint32_t(std::ceil(std::max(length_, 0.0f) * 1000.0f)) - 1;
}

void FadeContainer::fadeTo(float target, bool immediately) {
    const auto h = host();
    if (target != to_) {
        // Starting from the current opacity lets a new target take over a fade halfway through
        // without a jump.
        from_ = opacity();
        to_ = target;
        length_ = fadeDuration_ + fadeDelay_;
        // Without a host the animation starts when the container is shown.
        startTick_ = h ? std::optional<uint32_t>(h->now()) : std::nullopt;
        requestUpdate();
    }
    if (!immediately) return;
    if (!h) {
        startTick_.reset();
        completeOnAttach_ = true;
        applyOpacity(to_);
        return;
    }
    completeAt(h->now());
    update();
}

void FadeContainer::close() {
    removeWhenFadedOut_ = true;
    fadeTo(0);
}

void FadeContainer::applyOpacity(float value) {
    if (value >= 1) {
        if (hasLayerPaint()) clearLayerPaint();
        return;
    }
    // Opacity is rounded down to steps of 1/255, and the layer paint is replaced only when that
    // step changes.
    const graphics::LayerPaint paint{std::floor(std::max(value, 0.0f) * 255.0f) / 255.0f,
                                     std::nullopt};
    if (!hasLayerPaint() || !(layerPaint() == paint)) setLayerPaint(paint);
}

void FadeContainer::update() {
    // Removal may release the last owner of this container.
    const Ptr self = shared_from_this();
    UIComponent::update();
    const float p = progressAt(now());
    const float value = (1 - p) * from_ + p * to_;
    applyOpacity(value);
    // The fade keeps polling until it ends.
    if (p < 1 || !startTick_) {
        requestUpdate();
        return;
    }
    if (to_ > 0) return;
    if (removeWhenFadedOut_) {
        removeFromParent();
    } else if (collapseWhenFadedOut_) {
        collapseWhenFadedOut_ = false;
        setVisibility(Visibility::Collapsed);
    }
}

}  // namespace cw::ui
