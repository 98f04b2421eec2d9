#pragma once

#include <cstdint>
#include <memory>

#include "ui/widgets/Scrollbar.h"
#include "ui/widgets/Scroller.h"

namespace cw::ui {

// A scroller with its own scrollbar lying over the content's trailing edge. With snapContent
// the content is at least as long as the viewport, so it always fills the visible area.
class SnapinScroller : public Scroller {
public:
    // 0: always shown; 1: shown while the content is longer than the viewport; 2: never shown.
    enum ScrollbarMode : int32_t { AlwaysVisible = 0, AutoHide = 1, Hidden = 2 };

    explicit SnapinScroller(int32_t orientation);
    ~SnapinScroller() override;

    static std::shared_ptr<SnapinScroller> create(int32_t orientation);

    bool snapContent() const { return snapContent_; }
    void setSnapContent(bool snap);
    int32_t scrollbarMode() const { return scrollbarMode_; }
    void setScrollbarMode(int32_t mode);
    const std::shared_ptr<Scrollbar>& scrollbar() const { return scrollbar_; }

    void propertiesChanged(const Keys& keys) override;

private:
    void build() override;
    void applySnap();
    void applyScrollbarMode();
    void applyOrientation();

    bool snapContent_ = false;
    int32_t scrollbarMode_ = AlwaysVisible;
    std::shared_ptr<Scrollbar> scrollbar_;
    base::ScopedConnection resized_;
};

}  // namespace cw::ui
