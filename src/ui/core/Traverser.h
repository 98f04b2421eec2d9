#pragma once

#include <memory>

#include "graphics/Geometry.h"

namespace cw::ui {

class UIComponent;

// A pass over the component tree. Each hook gets the component and its rectangle in window
// component units (transforms are not applied).
class Traverser {
public:
    virtual ~Traverser() = default;

    // False skips the component and its subtree.
    virtual bool enter(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) = 0;
    // True stops the whole traversal ("found"); children and leave() are skipped.
    virtual bool visit(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) = 0;
    // Called after the children; true stops the traversal.
    virtual bool leave(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) = 0;

    // Runs the pass from `component`, children in list order or, with reverse, last to first.
    // True when some hook stopped the traversal.
    bool traverse(const std::shared_ptr<UIComponent>& component, bool reverse);

private:
    bool traverseChild(const std::shared_ptr<UIComponent>& component, bool reverse,
                       graphics::Point origin);
    bool traverseAt(const std::shared_ptr<UIComponent>& component, bool reverse,
                    const graphics::Rect& rect);
};

}  // namespace cw::ui
