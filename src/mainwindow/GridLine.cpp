/*
 * Lays out children left to right in a single line. A fixed-width child takes its width, a
 * non-stretching child its preferred width, and stretching children split what is left of the
 * inner width equally.
 */
#include "mainwindow/GridLine.h"

#include <cmath>

namespace cw::mainwindow {

GridLine::GridLine() { setHorizontalAlignment(ui::Alignment::Stretch); }

void GridLine::setSpacing(float spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    invalidate(ui::keys::kLayout);
}

void GridLine::layoutChildren() {
    const ui::Edges& pad = padding();
    // The first pass measures what non-stretching children use, counting spacing only between
    // visible children; collapsed children take no space and no spacing.
    float used = 0;
    int stretching = 0;
    int placed = 0;
    for (const auto& child : children()) {
        if (child->visibility() == ui::Visibility::Collapsed) continue;
        if (placed++ > 0) used += spacing_;
        const ui::Edges& m = child->margins();
        used += m.left + m.right;
        if (child->fixedSize().width >= 0)
            used += child->fixedSize().width;
        else if (child->horizontalAlignment() == ui::Alignment::Stretch)
            ++stretching;
        else
            used += child->preferredSize().width;
    }
    const float inner = width() - pad.left - pad.right;
    // For example, an inner width of 300 with 100 used and two stretching children gives each 100.
    // When used is 300 or more, the share is 0 and stretching children get only their margins.
    const float share = stretching > 0 ? std::max(inner - used, 0.0f) / float(stretching) : 0;

    float x = pad.left;
    float tallest = 0;
    placed = 0;
    for (const auto& child : children()) {
        if (child->visibility() == ui::Visibility::Collapsed) continue;
        if (placed++ > 0) x += spacing_;
        const ui::Edges& m = child->margins();
        float slot = m.left + m.right;
        if (child->fixedSize().width >= 0)
            slot += child->fixedSize().width;
        else if (child->horizontalAlignment() == ui::Alignment::Stretch)
            slot += std::floor(share);
        else
            slot += child->preferredSize().width;
        // Every child gets the full inner height of the line.
        placeChild(*child, {x, pad.top, x + slot, height() - pad.bottom});
        tallest = std::max(tallest, child->preferredSize().height + m.top + m.bottom);
        x += slot;
    }
    // The content width leaves out the stretch shares, so it can be smaller than the width the
    // line is given.
    setContentSizeQuietly({std::ceil(used + pad.left + pad.right),
                           std::ceil(tallest + pad.top + pad.bottom)});
}

}  // namespace cw::mainwindow
