#pragma once

#include "graphics/Color.h"
#include "graphics/Region.h"
#include "ui/core/Traverser.h"

namespace cw::graphics {
class Canvas;
}

namespace cw::ui {

// Paints every visible component whose visual bounds meet the region (component units), and
// the focus ring, if any, over the focused component and its children.
class Render : public Traverser {
public:
    Render(graphics::Canvas& canvas, const graphics::Region& region, float scale)
        : canvas_(canvas), region_(region), scale_(scale) {}

    // A one-unit ring just inside the component's bounds, in `colour`.
    void setFocusRing(const UIComponent* component, graphics::Color colour) {
        ringOwner_ = component;
        ringColour_ = colour;
    }

    void run(const std::shared_ptr<UIComponent>& root) { traverse(root, false); }

    bool enter(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;
    bool visit(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;
    bool leave(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;

private:
    graphics::Canvas& canvas_;
    const graphics::Region& region_;
    float scale_;
    const UIComponent* ringOwner_ = nullptr;
    graphics::Color ringColour_ = 0;
};

}  // namespace cw::ui
