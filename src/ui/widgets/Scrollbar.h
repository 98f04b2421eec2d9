#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/core/UIComponent.h"
#include "ui/input/DragHandler.h"

namespace cw::ui {

class Scroller;

// Shows where a scroller's viewport lies in its content and lets the user drag the thumb to
// scroll. 11 units thick; the thumb turns to the encoder colour while hovered or dragged.
class Scrollbar : public UIComponent {
public:
    static constexpr float kThickness = 11;

    static std::shared_ptr<Scrollbar> create();
    Scrollbar();
    ~Scrollbar() override;

    int32_t orientation() const { return orientation_; }
    bool vertical() const { return orientation_ == 1; }
    void setOrientation(int32_t orientation);
    bool autoHide() const { return autoHide_; }
    void setAutoHide(bool autoHide);
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float radius);
    void setScroller(const std::shared_ptr<Scroller>& scroller);
    std::shared_ptr<Scroller> scroller() const { return scroller_.lock(); }

    const Ptr& thumb() const { return thumb_; }
    const Ptr& thumbVisual() const { return thumbVisual_; }
    bool thumbHovered() const { return dragHandler_.hovered(); }
    bool dragging() const { return dragHandler_.dragging(); }

    // Places, sizes and colours the thumb from the scroller's viewport and content.
    void updateThumb();

    void propertiesChanged(const Keys& keys) override;

private:
    void build();
    void applyOrientation();
    float axisCoordinate(graphics::Point p) const { return vertical() ? p.y : p.x; }
    void dragStarted(const MouseEvent& event);
    void dragMoved(const MouseEvent& event);

    int32_t orientation_ = 1;
    bool autoHide_ = true;
    float cornerRadius_ = 0;
    std::weak_ptr<Scroller> scroller_;
    Ptr thumb_;
    Ptr thumbVisual_;
    // Declared after the thumb, so it lets go of the thumb's signals first.
    DragHandler dragHandler_;
    float dragStartCoordinate_ = 0;
    float dragStartPosition_ = 0;
    base::ScopedConnection ownResized_;
    base::ScopedConnection scrollerResized_;
    base::ScopedConnection contentMoved_;
    base::ScopedConnection contentResized_;
    std::vector<base::ScopedConnection> dragConnections_;
};

}  // namespace cw::ui
