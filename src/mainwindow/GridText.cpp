/*
 * Shows one line of text. `measure` caches the text width, rounded up, and the line height as the
 * content size whenever the text or a text style changes. `paint` draws the text vertically
 * centred and, when it is too wide, cuts it by a binary search for the longest prefix that fits
 * with an ellipsis.
 */
#include "mainwindow/GridText.h"

#include <cmath>

#include "graphics/Canvas.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {
namespace {

constexpr char16_t kEllipsis = u'\u2026';

bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

GridText::GridText(std::u16string text) : text_(std::move(text)) {
    setReceivesMouse(false);
    measure();
}

void GridText::setText(std::u16string text) {
    if (text == text_) return;
    text_ = std::move(text);
    measure();
    repaint();
}

void GridText::measure() {
    // Without a typeface the width counts as 0.
    const float advance = font().typeface() ? font().measureText(text_).advance : 0;
    measured_ = {std::ceil(advance), style<ui::styles::TextLineHeight>()};
    invalidate(ui::keys::kLayout);
}

void GridText::layoutChildren() { setContentSizeQuietly(measured_); }

void GridText::propertiesChanged(const Keys& keys) {
    ui::UIComponent::propertiesChanged(keys);
    // The base marks the font stale when a text style changed.
    if (fontDirty() || keys.contains(ui::typeKey<ui::styles::TextLineHeight>())) measure();
    if (keys.contains(ui::typeKey<ui::styles::TextColor>())) repaint();
}

void GridText::paint(graphics::Canvas& canvas) {
    const graphics::Font& font = this->font();
    if (text_.empty() || !font.typeface()) return;
    std::u16string shown = text_;
    if (font.measureText(shown).advance > width()) {
        // The longest prefix that fits with the ellipsis, found by halving.
        size_t low = 0, high = text_.size();
        while (low < high) {
            // Rounding mid up lets `low = mid` always move forward. The loop ends on the longest
            // fitting prefix, or on 0, which leaves the ellipsis alone.
            const size_t mid = (low + high + 1) / 2;
            std::u16string trial = text_.substr(0, mid) + kEllipsis;
            if (font.measureText(trial).advance <= width())
                low = mid;
            else
                high = mid - 1;
        }
        // When the cut would split a surrogate pair, its high half is dropped as well.
        if (low > 0 && low < text_.size() && isLowSurrogate(text_[low])) --low;
        shown = text_.substr(0, low) + kEllipsis;
    }
    const float lineHeight = style<ui::styles::TextLineHeight>();
    // Rounded so the line starts on a whole pixel; the baseline is then added to the line top.
    const float top = std::round((height() - lineHeight) / 2);
    canvas.drawText(shown, {0, top + style<ui::styles::TextBaseLine>()}, font,
                    graphics::Paint::fill(style<ui::styles::TextColor>()));
}

}  // namespace cw::mainwindow
