#pragma once

#include <cstdint>
#include <memory>

#include "ui/core/UIComponent.h"

namespace cw::ui {

class Scroller;

// Shows where a scroller's viewport lies in its content and lets the user drag the thumb to
// scroll. 11 units thick; the thumb turns to the encoder colour while hovered or dragged.
class Scrollbar : public UIComponent {
public:
    static constexpr float kThickness = 11;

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
    bool thumbHovered() const { return thumbHovered_; }
    bool dragging() const { return dragging_; }

    // Places, sizes and colours the thumb from the scroller's viewport and content.
    void updateThumb();

    void propertiesChanged(const Keys& keys) override;

private:
    void applyOrientation();

    int32_t orientation_ = 1;
    bool autoHide_ = true;
    float cornerRadius_ = 0;
    std::weak_ptr<Scroller> scroller_;
    Ptr thumb_;
    Ptr thumbVisual_;
    bool thumbHovered_ = false;
    bool dragging_ = false;
    base::ScopedConnection ownResized_;
    base::ScopedConnection scrollerResized_;
    base::ScopedConnection contentMoved_;
    base::ScopedConnection contentResized_;
};

}  // namespace cw::ui
