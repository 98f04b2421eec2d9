#pragma once

#include <cstdint>
#include <optional>

#include "ui/core/UIComponent.h"

namespace cw::ui {

// A container whose opacity animates between two values on the host's clock. A new one fades
// in from 0 to 1 over 50 ms, starting when it first reaches a host; close() fades it out and then
// removes it from its parent.
class FadeContainer : public UIComponent {
public:
    FadeContainer();

    float fadeDuration() const { return fadeDuration_; }
    void setFadeDuration(float seconds) { fadeDuration_ = seconds; }
    float fadeDelay() const { return fadeDelay_; }
    void setFadeDelay(float seconds) { fadeDelay_ = seconds; }
    bool removeWhenFadedOut() const { return removeWhenFadedOut_; }
    void setRemoveWhenFadedOut(bool b) { removeWhenFadedOut_ = b; }
    bool collapseWhenFadedOut() const { return collapseWhenFadedOut_; }
    void setCollapseWhenFadedOut(bool b) { collapseWhenFadedOut_ = b; }

    // The opacity at the host's current time, and the value the animation heads for.
    float opacity() const;
    float targetOpacity() const { return to_; }
    bool fading() const;

    // Animates towards `opacity`; with `immediately` the animation is complete at once.
    void fadeTo(float opacity, bool immediately = false);
    // Fades out, then removes itself from its parent.
    void close();

    void update() override;

private:
    uint32_t now() const;
    // Moves the start back so the animation is complete at `time`.
    void completeAt(uint32_t time);
    void applyOpacity(float value);
    // Progress of the animation at `time`, in [0, 1].
    float progressAt(uint32_t time) const;

    float fadeDuration_ = 0.05f;
    float fadeDelay_ = 0;
    float from_ = 0;
    float to_ = 1;
    float length_ = 0.05f;
    // Unset until the container first reaches a host, so the fade-in starts when it is shown.
    std::optional<uint32_t> startTick_;
    // A fade asked to complete at once before the container had a host.
    bool completeOnAttach_ = false;
    bool removeWhenFadedOut_ = false;
    bool collapseWhenFadedOut_ = false;
    base::ScopedConnection attached_;
};

}  // namespace cw::ui
