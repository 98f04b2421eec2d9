#pragma once

#include "ui/core/UIComponent.h"

namespace cw::mainwindow {

// A bar that paints the done fraction of its width in the active colour over a panel track.
class GenerationProgressBar : public ui::UIComponent {
public:
    GenerationProgressBar();

    void paint(graphics::Canvas& canvas) override;

    float fraction() const { return fraction_; }
    // Clamped to 0..1.
    void setFraction(float fraction);
    // The done percentage, in tenths of a percent.
    std::optional<ui::AccessibleValue> accessibleValue() const override;

private:
    float fraction_ = 0;
};

}  // namespace cw::mainwindow
