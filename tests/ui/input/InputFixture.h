#pragma once

#include <cstdint>
#include <memory>

#include "platform/headless/HeadlessWindow.h"
#include "ui/core/UI.h"
#include "ui/core/UIComponent.h"
#include "ui/core/UIRoot.h"
#include "ui/input/KeyCodes.h"

namespace cw::ui::testing {

// A 200 x 200 window in the headless platform, driven as a user's pointer and keyboard would
// through the host's entry points. The host's clock is `now`, moved by hand.
class InputFixture {
public:
    InputFixture() : ui(UI::create([this] { return now; })) {
        ui->root()->setFixedSize(200, 200);
        window = platform::HeadlessWindow::create(ui);
        settle();
    }

    const std::shared_ptr<UIRoot>& root() const { return ui->root(); }

    // A component of the given rectangle (in its parent) added to parent (the root by default).
    std::shared_ptr<UIComponent> box(float x, float y, float w, float h,
                                     const std::shared_ptr<UIComponent>& parent = nullptr) {
        auto c = std::make_shared<UIComponent>();
        c->setFixedSize(w, h);
        c->anchorLeftTop(x, y);
        (parent ? parent : std::static_pointer_cast<UIComponent>(root()))->addChild(c);
        return c;
    }

    // Validates and repaints, as the native window's timer does.
    void settle() { window->repaint(); }
    // Lets `ms` milliseconds pass and runs the timer once.
    void advance(uint32_t ms) {
        now += ms;
        settle();
    }

    // Pointer positions in component units; the fixture converts them to device pixels.
    bool moveTo(float x, float y) { return ui->pointerMove(x * ui->scale(), y * ui->scale()); }
    bool press(MouseEvent::Button b = MouseEvent::Button::Left) { return ui->buttonDown(b); }
    bool release(MouseEvent::Button b = MouseEvent::Button::Left) { return ui->buttonUp(b); }
    void clickAt(float x, float y) {
        moveTo(x, y);
        press();
        release();
    }
    bool typeKey(int32_t keyCode) {
        const bool handled = ui->keyDown(keyCode);
        ui->keyUp(keyCode);
        return handled;
    }

    uint32_t now = 1000;
    std::shared_ptr<UI> ui;
    std::shared_ptr<platform::HeadlessWindow> window;
};

}  // namespace cw::ui::testing
