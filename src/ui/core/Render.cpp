/*
 * Painting hooks for a forward traversal. enter culls hidden components and those whose
 * rounded-out visual bounds miss the region. visit pushes canvas state and paints, and leave pops
 * that state after the children have painted, so children inherit the parent's translation,
 * transform, layer and clip.
 */
#include "ui/core/Render.h"

#include "graphics/Canvas.h"
#include "graphics/Paint.h"
#include "ui/core/UIComponent.h"

namespace cw::ui {

bool Render::enter(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) {
    if (component->visibility() != Visibility::Visible) return false;
    return region_.intersects(component->visualBounds().offsetBy(rect.topLeft()).roundOut());
}

bool Render::visit(const std::shared_ptr<UIComponent>& component, const graphics::Rect&) {
    UIComponent& c = *component;
    canvas_.save();
    // Translate by position alone: the canvas state nested by the ancestors already holds their
    // offsets.
    canvas_.translate(c.position().x, c.position().y);
    if (!c.transform().isIdentity()) canvas_.concat(c.transform());
    if (c.hasLayerPaint()) canvas_.saveLayer(c.visualBounds(), c.layerPaint());
    canvas_.save();
    const float o = float(c.outset());
    // Outset lets a component paint past its bounds: outset 2 on a 10×10 component clips to (-2,
    // -2, 12, 12). The enclosing save/restore keeps this clip off the children.
    canvas_.clipRect({-o, -o, c.width() + o, c.height() + o});
    c.paintComponent(canvas_, scale_);
    canvas_.restore();
    if (c.clipsChildren()) {
        canvas_.save();
        canvas_.clipRect(graphics::Rect::fromSize(c.size()));
    }
    return false;
}

bool Render::leave(const std::shared_ptr<UIComponent>& component, const graphics::Rect&) {
    // The ring is drawn after the children, inside any transform and children clip still in force;
    // the half-unit inset keeps a one-unit stroke within the bounds.
    if (component.get() == ringOwner_) {
        const graphics::Size size = component->size();
        canvas_.drawRect({0.5f, 0.5f, size.width - 0.5f, size.height - 0.5f},
                         graphics::Paint::stroke(ringColour_, 1));
    }
    // Pops the saves made by visit in reverse order, testing the same two flags.
    if (component->clipsChildren()) canvas_.restore();
    if (component->hasLayerPaint()) canvas_.restore();
    canvas_.restore();
    return false;
}

}  // namespace cw::ui
