/*
 * Lays out a component's visible children in a row or column. layoutChildren measures each child
 * with its margins and adds the spacing between them. It hands any room left over to the children
 * that stretch along the axis, then places each child in a whole-unit slot that spans the full
 * padded cross length. Last, it records the measured content size. The orientation and spacing
 * setters invalidate the layout, and propertiesChanged repaints when either of them changed.
 */
#include "ui/widgets/ListContainer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cw::ui {

namespace {

// One axis of a size, point or edge set, so the layout is written once for both orientations.
struct Axis {
    bool vertical;

    float main(graphics::Size s) const { return vertical ? s.height : s.width; }
    float cross(graphics::Size s) const { return vertical ? s.width : s.height; }
    float mainStart(const Edges& e) const { return vertical ? e.top : e.left; }
    float mainEnd(const Edges& e) const { return vertical ? e.bottom : e.right; }
    float crossStart(const Edges& e) const { return vertical ? e.left : e.top; }
    float crossEnd(const Edges& e) const { return vertical ? e.right : e.bottom; }
    // Whether a child stretches is read only from its alignment on the main axis.
    Alignment mainAlignment(const UIComponent& c) const {
        return vertical ? c.verticalAlignment() : c.horizontalAlignment();
    }
    graphics::Size size(float main, float cross) const {
        return vertical ? graphics::Size{cross, main} : graphics::Size{main, cross};
    }
    // Arguments are given along the axes, so a vertical list swaps them into x and y.
    graphics::Rect rect(float mainStart, float crossStart, float mainLength,
                        float crossLength) const {
        return vertical ? graphics::Rect{crossStart, mainStart, crossStart + crossLength,
                                         mainStart + mainLength}
                        : graphics::Rect{mainStart, crossStart, mainStart + mainLength,
                                         crossStart + crossLength};
    }
};

// outerMain includes the child's margins on the main axis, so slots are margin-to-margin.
struct Entry {
    UIComponent* child;
    float outerMain;
    bool stretches;
};

// Halves away from zero.
float roundHalfAway(float v) {
    // std::round already rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::round(v);
}

}  // namespace

ListContainer::ListContainer(int32_t orientation) : orientation_(orientation) {}

void ListContainer::setOrientation(int32_t orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    // The property's own key is invalidated as well as the layout, which is what makes
    // propertiesChanged repaint.
    invalidate(&orientation_);
    invalidate(keys::kLayout);
}

void ListContainer::setSpacing(float spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    invalidate(&spacing_);
    invalidate(keys::kLayout);
}

void ListContainer::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    for (PropertyKey key : keys)
        if (key == &orientation_ || key == &spacing_) repaint();
}

void ListContainer::layoutChildren() {
    // Any orientation other than Vertical lays out horizontally.
    const Axis axis{orientation_ == Vertical};
    std::vector<Entry> entries;
    float maxCross = 0;
    for (const auto& child : children()) {
        // Collapsed children take no slot, no spacing and no part of the cross size.
        if (child->visibility() == Visibility::Collapsed) continue;
        // A stretching child counts with its natural size, not the room it was given last
        // time, so the list can become smaller again.
        const graphics::Size preferred = child->preferredSize(true);
        const Edges& m = child->margins();
        const float outerMain = axis.main(preferred) + axis.mainStart(m) + axis.mainEnd(m);
        const float outerCross = axis.cross(preferred) + axis.crossStart(m) + axis.crossEnd(m);
        maxCross = std::max(maxCross, outerCross);
        entries.push_back(
            {child.get(), outerMain, axis.mainAlignment(*child) == Alignment::Stretch});
    }

    // The spacing before a child counts unless the child is empty and does not stretch.
    auto spacingBefore = [&](size_t i) {
        // Example: heights 20, 0 and a stretching 30 with spacing 5 give used = 20 + 0 + (5 + 30)
        // = 55, since the empty second child gets no spacing before it.
        return i > 0 && (entries[i].outerMain > 0 || entries[i].stretches) ? spacing_ : 0.0f;
    };
    float used = 0;
    int stretchCount = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        used += entries[i].outerMain + spacingBefore(i);
        if (entries[i].stretches) ++stretchCount;
    }

    const Edges& pad = padding();
    // A minimum length on the axis also gives the stretching children the room up to it.
    const bool mainDetermined = axis.mainAlignment(*this) == Alignment::Stretch ||
                                axis.main(fixedSize()) >= 0 || axis.main(minimumSize()) > 0;
    float extra = 0;
    if (mainDetermined) {
        const float available = axis.main(size()) - axis.mainStart(pad) - axis.mainEnd(pad);
        // extra never goes negative: when the children do not fit, each keeps its natural size and
        // they run past the padding.
        extra = std::max(available - used, 0.0f);
    }

    // Every child gets the full cross length, whatever its own cross size.
    const float crossLength = axis.cross(size()) - axis.crossStart(pad) - axis.crossEnd(pad);
    float offset = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        offset += spacingBefore(i);
        float slot = entries[i].outerMain;
        if (entries[i].stretches && stretchCount > 0) {
            const float unrounded = slot + extra / float(stretchCount);
            slot = roundHalfAway(unrounded);
            // The rounding remainder goes back into extra so later children take it up: extra 10
            // over three empty stretching children gives slots 3, 3 and 4.
            extra += unrounded - slot;
        }
        // The ceiling keeps fractional natural sizes from being cut, so the placed slots can add
        // up to more than used.
        slot = std::ceil(slot);
        placeChild(*entries[i].child, axis.rect(axis.mainStart(pad) + offset, axis.crossStart(pad),
                                                slot, crossLength));
        offset += slot;
    }

    // The content size comes from the natural sizes, not the slots, so stretched room does not
    // enlarge what the list reports.
    const float contentMain = std::ceil(used + axis.mainStart(pad) + axis.mainEnd(pad));
    const float contentCross = std::ceil(maxCross + axis.crossStart(pad) + axis.crossEnd(pad));
    setContentSizeQuietly(axis.size(contentMain, contentCross));
}

}  // namespace cw::ui
