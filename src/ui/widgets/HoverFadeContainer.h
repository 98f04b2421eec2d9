#pragma once

#include <memory>

#include "ui/input/HoverHandler.h"
#include "ui/widgets/FadeContainer.h"

namespace cw::ui {

// Fades in while the pointer is over it (or over its hover target), and out when it leaves;
// inverted, the other way round. Forced visible, it stays shown.
class HoverFadeContainer : public FadeContainer {
public:
    HoverFadeContainer();
    ~HoverFadeContainer() override;

    // Fades with the hovering of another component instead of its own.
    void setHoverTarget(const std::shared_ptr<UIComponent>& component);
    bool forcedVisible() const { return forcedVisible_; }
    void setForcedVisible(bool b);
    bool inverted() const { return inverted_; }
    void setInverted(bool b);
    bool hovered() const { return hoverHandler_.hovered(); }

private:
    float targetFor() const;
    void follow(bool immediately);

    bool forcedVisible_ = false;
    bool inverted_ = false;
    bool ownTarget_ = true;
    HoverHandler hoverHandler_;
    std::vector<base::ScopedConnection> connections_;
};

}  // namespace cw::ui
