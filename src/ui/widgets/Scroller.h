#pragma once

#include <cstdint>
#include <memory>

#include "ui/core/MouseEvent.h"
#include "ui/core/UIComponent.h"

namespace cw::ui {

// A viewport onto a content component that scrolls along one axis. The scroll position is the
// content's leading margin on that axis: 0 at the start, negative when scrolled. Wheel notches
// move the position by the wheel step with a short animation; positions are kept inside the
// content and on whole device pixels.
class Scroller : public UIComponent {
public:
    enum Orientation : int32_t { Horizontal = 0, Vertical = 1 };

    static std::shared_ptr<Scroller> create(int32_t orientation);
    explicit Scroller(int32_t orientation);
    ~Scroller() override;

    int32_t orientation() const { return orientation_; }
    bool vertical() const { return orientation_ == Vertical; }
    // Callers add their children here.
    const Ptr& content() const { return content_; }

    // The position now (the content's margin on the axis) and where an animation is heading.
    float position() const;
    float targetPosition() const { return target_; }
    bool animating() const { return animating_; }
    // Size of the viewport and of the content on the scroll axis.
    float viewportLength() const;
    float contentLength() const;

    // Moves to `position` (0 or negative), animated when asked and the duration allows.
    void scrollTo(float position, bool animate);
    // Scrolls as little as needed to bring the content coordinate `coordinate` into view.
    void scrollIntoView(float coordinate, bool animate);
    // Scrolls as little as needed to show a descendant of the content, its start first.
    void scrollIntoView(const UIComponent& descendant, bool animate);

    float wheelStep() const { return wheelStep_; }
    void setWheelStep(float step) { wheelStep_ = step; }
    float animationDuration() const { return animationDuration_; }
    void setAnimationDuration(float seconds) { animationDuration_ = seconds; }
    bool wheelEnabled() const { return wheelEnabled_; }
    void setWheelEnabled(bool enabled) { wheelEnabled_ = enabled; }
    bool fitWidth() const { return fitWidth_; }
    void setFitWidth(bool fit);
    bool fitHeight() const { return fitHeight_; }
    void setFitHeight(bool fit);

    void update() override;
    void propertiesChanged(const Keys& keys) override;
    // Scrolls by the event's delta on the scroll axis (fractions of a notch included).
    virtual void wheel(MouseEvent& event);

protected:
    // Sets the position at once, kept inside the content and snapped to device pixels; true
    // when it had to be kept inside.
    bool setScrollPosition(float position);
    void fitToContent();

protected:
    // Adds the content and connects the scroller to its own events; subclasses extend it.
    virtual void build();

private:
    uint32_t now() const;

    int32_t orientation_;
    float wheelStep_ = 50;
    float animationDuration_ = 0.0375f;
    bool wheelEnabled_ = true;
    bool fitWidth_ = false;
    bool fitHeight_ = false;
    Ptr content_;
    float start_ = 0;
    float target_ = 0;
    uint32_t startTick_ = 0;
    bool animating_ = false;
    base::ScopedConnection contentResized_;
    base::ScopedConnection ownResized_;
    base::ScopedConnection wheelConnection_;
};

}  // namespace cw::ui
