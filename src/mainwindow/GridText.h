#pragma once

#include <string>

#include "graphics/Font.h"
#include "ui/core/UIComponent.h"

namespace cw::mainwindow {

// One line of text for a grid cell or header, in the component's text styles (face, size,
// weight, italic, colour, line height, baseline). Text wider than the component is cut and
// ends in "…".
class GridText : public ui::UIComponent {
public:
    explicit GridText(std::u16string text = {});

    const std::u16string& text() const { return text_; }
    void setText(std::u16string text);

    void paint(graphics::Canvas& canvas) override;
    void propertiesChanged(const Keys& keys) override;
    void layoutChildren() override;

private:
    const graphics::Font& currentFont();
    void measure();

    std::u16string text_;
    graphics::Font font_;
    graphics::Size measured_;
    bool fontValid_ = false;
};

}  // namespace cw::mainwindow
