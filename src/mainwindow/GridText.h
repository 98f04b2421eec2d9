#pragma once

#include <string>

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
    // The text is wider than the component, so it is shown cut.
    bool cutOff() const { return measured_.width > width() + kGeometryTolerance; }

    void paint(graphics::Canvas& canvas) override;
    void propertiesChanged(const Keys& keys) override;
    void layoutChildren() override;

private:
    void measure();

    std::u16string text_;
    graphics::Size measured_;
};

}  // namespace cw::mainwindow
