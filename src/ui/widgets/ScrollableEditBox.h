#pragma once

#include <memory>
#include <string>

#include "ui/core/UIComponent.h"

namespace cw::ui {

class EditBox;
class SnapinScroller;

// A single-line input box: an EditBox in a horizontally scrolling SnapinScroller without a
// scrollbar, on the control background. Text sits at the top left and scrolls sideways when it
// is wider than the box; a press anywhere over the box reaches the edit box.
class ScrollableEditBox : public UIComponent {
public:
    static std::shared_ptr<ScrollableEditBox> create();
    ScrollableEditBox();
    ~ScrollableEditBox() override;

    void propertiesChanged(const Keys& keys) override;

    std::u16string text() const;
    void setText(const std::u16string& text);
    // Users connect to its Enter, Escape and text-changed signals and give it the focus.
    const std::shared_ptr<EditBox>& editBox() const { return editBox_; }
    const std::shared_ptr<SnapinScroller>& scroller() const { return scroller_; }

private:
    void build();
    void configure();
    void fitHeightToText();

    std::shared_ptr<SnapinScroller> scroller_;
    std::shared_ptr<EditBox> editBox_;
};

}  // namespace cw::ui
