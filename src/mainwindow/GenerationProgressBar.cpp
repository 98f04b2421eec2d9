/*
 * A thin progress bar whose fraction, clamped to 0..1, drives both the painted fill and the value
 * given to assistive tools. setFraction stores a new value, repaints and announces the change only
 * when the value differs; paint draws the full rounded track and then, when there is progress, a
 * fill of the same radius scaled to the fraction.
 */
#include "mainwindow/GenerationProgressBar.h"

#include <algorithm>
#include <cmath>

#include "graphics/Canvas.h"
#include "graphics/Paint.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {

GenerationProgressBar::GenerationProgressBar() {
    // With radii of half the height, a height of 8 makes both ends of the track and the fill fully
    // round.
    setFixedHeight(8);
    setHorizontalAlignment(ui::Alignment::Stretch);
    setAccessibleRole(ui::AccessibleRole::ProgressBar);
    setAccessibleName(u"Progress");
}

std::optional<ui::AccessibleValue> GenerationProgressBar::accessibleValue() const {
    // Multiplying by 1000, rounding and dividing by 10 keeps one decimal of percent: 0.4567 gives
    // round(456.7) = 457, then 45.7.
    return ui::AccessibleValue{0, 100, std::round(fraction_ * 1000) / 10};
}

void GenerationProgressBar::setFraction(float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // An unchanged value costs no repaint and no accessibility notification, however often the
    // same fraction is reported.
    if (fraction == fraction_) return;
    fraction_ = fraction;
    invalidateCache();
    notifyAccessible(ui::AccessibleChange::Value);
}

void GenerationProgressBar::paint(graphics::Canvas& canvas) {
    UIComponent::paint(canvas);
    const auto radii = graphics::CornerRadii::all(height() / 2);
    canvas.drawRoundRect({0, 0, width(), height()}, radii,
                         graphics::Paint::fill(style<ui::styles::PanelBackgroundColor>()));
    // At zero progress only the track is drawn.
    if (fraction_ > 0)
        canvas.drawRoundRect({0, 0, width() * fraction_, height()}, radii,
                             graphics::Paint::fill(style<ui::styles::ActiveColor>()));
}

}  // namespace cw::mainwindow
