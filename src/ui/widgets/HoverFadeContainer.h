#pragma once

#include <memory>

#include "ui/input/HoverHandler.h"
#include "ui/widgets/FadeContainer.h"

namespace cw::ui {

// A container that fades in while the pointer is over it (or over another component given as
// its hover target) and fades out when the pointer leaves. Inverted, it shows while not hovered;
// forced visible, it shows regardless.
class HoverFadeContainer : public FadeContainer {
public:
    HoverFadeContainer();
    ~HoverFadeContainer() override;

    // Fades with the hovering of `target` instead of its own.
    void setHoverTarget(const std::shared_ptr<UIComponent>& target);
    bool forcedVisible() const { return forcedVisible_; }
    void setForcedVisible(bool b);
    bool inverted() const { return inverted_; }
    void setInverted(bool b);
    bool hovered() const { return hover_.hovered(); }

private:
    float targetOpacity() const;
    void follow(bool immediately);

    bool forcedVisible_ = false;
    bool inverted_ = false;
    HoverHandler hover_;
    base::ScopedConnection attached_;
};

}  // namespace cw::ui
