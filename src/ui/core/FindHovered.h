#pragma once

#include "ui/core/Traverser.h"

namespace cw::ui {

// Hit testing: the deepest, topmost component whose hit rectangle holds the point. With
// onlyHoverable, components that do not receive the mouse pass the hit to their ancestors and
// parents that keep the mouse from their children are not descended into.
class FindHovered : public Traverser {
public:
    FindHovered(graphics::Point point, bool onlyHoverable) : point_(point), onlyHoverable_(onlyHoverable) {}

    std::shared_ptr<UIComponent> run(const std::shared_ptr<UIComponent>& root) {
        found_.reset();
        traverse(root, true);
        return found_;
    }

    bool enter(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;
    bool visit(const std::shared_ptr<UIComponent>&, const graphics::Rect&) override { return false; }
    bool leave(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;

private:
    graphics::Point point_;
    bool onlyHoverable_;
    std::shared_ptr<UIComponent> found_;
};

}  // namespace cw::ui
