#pragma once

#include "graphics/Region.h"
#include "ui/core/Traverser.h"

namespace cw::graphics {
class Canvas;
}

namespace cw::ui {

// Paints every visible component whose visual bounds meet the region (component units).
class Render : public Traverser {
public:
    Render(graphics::Canvas& canvas, const graphics::Region& region, float scale)
        : canvas_(canvas), region_(region), scale_(scale) {}

    void run(const std::shared_ptr<UIComponent>& root) { traverse(root, false); }

    bool enter(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;
    bool visit(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;
    bool leave(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;

private:
    graphics::Canvas& canvas_;
    const graphics::Region& region_;
    float scale_;
};

}  // namespace cw::ui
