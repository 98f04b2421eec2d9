#pragma once

#include <cstdint>
#include <memory>

#include "MainWindowFixture.h"
#include "mainwindow/CratewrightUI.h"
#include "mainwindow/MainWindowBuilder.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/core/KeyEvent.h"
#include "ui/core/MouseEvent.h"
#include "ui/core/UI.h"
#include "ui/widgets/OsMenu.h"

namespace cw::mainwindow::testing {

// The whole main window in a headless window, with a clock the test moves.
class MainWindowHarness : public MainWindowFixture {
protected:
    MainWindowHarness() {
        host = ui::UI::create([this] { return now; });
        window = platform::HeadlessWindow::create(host);
        main = buildMainWindow(host, window, model, controller);
        settle();
    }

    // Validates and paints, as the window's timer does.
    void settle() {
        now += 20;
        window->repaint();
    }

    // A key the host did not take goes to the menu's shortcuts, as the window does it.
    bool shortcut(int32_t modifiers, int32_t keyCode) {
        const bool matched = ui::matchShortcut(*window->menu(), modifiers, keyCode);
        settle();
        return matched;
    }
    // The menu item under "File" or "Edit" with that text.
    std::shared_ptr<ui::OsMenu> menuItem(std::u16string_view menu, std::u16string_view text) {
        for (const auto& m : window->menu()->children()) {
            if (m->text() != menu) continue;
            for (const auto& i : m->children())
                if (i->text() == text) return i;
        }
        return nullptr;
    }
    void choose(std::u16string_view menu, std::u16string_view text) {
        auto node = menuItem(menu, text);
        ASSERT_TRUE(node) << std::string(text.begin(), text.end());
        node->select();
        settle();
    }

    // A left click on the row's first cell with the modifiers held: press, then release.
    void clickRow(const std::shared_ptr<model::ContentItem>& item, int32_t modifiers = 0) {
        auto row = main->grid()->rowOf(item);
        ASSERT_TRUE(row);
        for (int type : {ui::MouseEvent::ButtonDown, ui::MouseEvent::ButtonUp}) {
            ui::MouseEvent event;
            event.type = type;
            event.button = 0;
            event.modifiers = modifiers;
            event.target = row->children().front();
            for (auto c = event.target; c && !event.handled; c = c->parent()) {
                event.current = c;
                c->pointerSignal(type, ui::UIComponent::kBubbling).emit(event);
            }
        }
        settle();
    }
    // A key down on the focused grid.
    void gridKey(int32_t keyCode, int32_t modifiers = 0) {
        ui::KeyEvent event;
        event.type = ui::KeyEvent::KeyDown;
        event.keyCode = keyCode;
        event.modifiers = modifiers;
        event.target = main->grid();
        for (auto c = event.target; c && !event.handled; c = c->parent()) {
            event.current = c;
            c->keySignal(ui::KeyEvent::KeyDown, ui::UIComponent::kBubbling).emit(event);
        }
        if (!event.handled) ui::matchShortcut(*window->menu(), modifiers, keyCode);
        settle();
    }

    uint32_t now = 1000;
    std::shared_ptr<ui::UI> host;
    std::shared_ptr<platform::HeadlessWindow> window;
    std::shared_ptr<CratewrightUI> main;
};

}  // namespace cw::mainwindow::testing
