#pragma once

#include "ui/input/DragHandler.h"

namespace cw::ui {

// Clicks on one component: pressed while a drag with an accepted button runs, a click when the
// button is released over the component. Pressing, moving off and releasing is no click, and
// neither is a press whose capture was taken away.
class ClickHandler : public DragHandler {
public:
    using Signal = base::Signal<UIComponent&, MouseEvent&>;

    ClickHandler();
    ~ClickHandler() override;

    void attach(const std::shared_ptr<UIComponent>& component) override;
    void detach() override;

    bool pressed() const { return pressed_; }

    Signal onClick;
    Signal onDoubleClick;
    Signal onPressedChanged;
    Signal onHoverChanged;

protected:
    void afterDragStart(MouseEvent& event) override;
    void afterDragEnd(MouseEvent& event) override;
    void afterHoverChange(MouseEvent& event) override;

private:
    void doubleClicked(MouseEvent& event);
    void setPressed(bool pressed, MouseEvent& event);

    bool pressed_ = false;
};

}  // namespace cw::ui
