#include "mainwindow/GridText.h"

#include <cmath>

#include "graphics/Canvas.h"
#include "ui/resources/TypefaceLookup.h"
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

const graphics::Font& GridText::currentFont() {
    if (!fontValid_) {
        using namespace ui::styles;
        std::string face = style<TextTypeFace>();
        if (face.empty()) face = "Sans";
        const int weight = style<TextWeight>() == TextWeightValue::Bold    ? 700
                           : style<TextWeight>() == TextWeightValue::Light ? 300
                                                                            : 400;
        const auto slant = style<TextItalic>() ? graphics::FontSlant::Italic : graphics::FontSlant::Upright;
        font_ = graphics::Font(ui::typeface(face, ui::packFontStyle(weight, 5, slant)), style<TextSize>());
        fontValid_ = true;
    }
    return font_;
}

void GridText::measure() {
    const float advance = currentFont().typeface() ? currentFont().measureText(text_).advance : 0;
    measured_ = {std::ceil(advance), style<ui::styles::TextLineHeight>()};
    invalidate(ui::keys::kLayout);
}

void GridText::layoutChildren() { setContentSizeQuietly(measured_); }

void GridText::propertiesChanged(const Keys& keys) {
    ui::UIComponent::propertiesChanged(keys);
    using namespace ui::styles;
    for (ui::PropertyKey key : {ui::typeKey<TextTypeFace>(), ui::typeKey<TextSize>(), ui::typeKey<TextWeight>(),
                            ui::typeKey<TextItalic>(), ui::typeKey<TextLineHeight>()}) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            fontValid_ = false;
            measure();
            break;
        }
    }
    if (std::find(keys.begin(), keys.end(), ui::typeKey<TextColor>()) != keys.end()) repaint();
}

void GridText::paint(graphics::Canvas& canvas) {
    const graphics::Font& font = currentFont();
    if (text_.empty() || !font.typeface()) return;
    std::u16string shown = text_;
    if (font.measureText(shown).advance > width()) {
        // The longest prefix that fits with the ellipsis, found by halving.
        size_t low = 0, high = text_.size();
        while (low < high) {
            const size_t mid = (low + high + 1) / 2;
            std::u16string trial = text_.substr(0, mid) + kEllipsis;
            if (font.measureText(trial).advance <= width())
                low = mid;
            else
                high = mid - 1;
        }
        if (low > 0 && low < text_.size() && isLowSurrogate(text_[low])) --low;
        shown = text_.substr(0, low) + kEllipsis;
    }
    const float lineHeight = style<ui::styles::TextLineHeight>();
    const float top = std::round((height() - lineHeight) / 2);
    canvas.drawText(shown, {0, top + style<ui::styles::TextBaseLine>()}, font,
                    graphics::Paint::fill(style<ui::styles::TextColor>()));
}

}  // namespace cw::mainwindow
