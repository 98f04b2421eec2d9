#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "base/Signal.h"
#include "ui/core/Accessibility.h"

namespace cw::ui {
class UI;
class UIComponent;
}  // namespace cw::ui

namespace cw::platform::gtk {

// Shows a host's component tree to assistive tools (ATK, and through it AT-SPI): the drawing
// area it makes has the tree's exposed components as its accessible children, one ATK object
// per component, made when a tool first asks for it and destroyed with the component. The
// host's accessibility changes become ATK events (children-changed, state-changed, name and
// description changes, text insert and remove, caret moves, value changes).
class AccessibleTree {
public:
    explicit AccessibleTree(const std::shared_ptr<ui::UI>& host);
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    // The drawing area (a GtkDrawingArea) that stands for the window's content.
    GtkWidget* area() const { return area_; }

    struct Link;

private:
    void changed(ui::UIComponent& component, ui::AccessibleChange change);

    std::shared_ptr<Link> link_;
    GtkWidget* area_ = nullptr;
    base::ScopedConnection changes_;
};

}  // namespace cw::platform::gtk
