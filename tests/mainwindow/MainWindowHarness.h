#pragma once

#include <glib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <thread>

#include "MainWindowFixture.h"
#include "mainwindow/CratewrightUI.h"
#include "mainwindow/GenerationProgressPopup.h"
#include "mainwindow/MainWindowBuilder.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/core/KeyEvent.h"
#include "ui/core/MouseEvent.h"
#include "ui/core/UI.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/OsMenu.h"
#include "ui/widgets/PopupHost.h"

namespace cw::model {
// Items print as their destination path in test failures.
inline void PrintTo(const std::shared_ptr<ContentItem>& item, std::ostream* out) {
    if (!item) {
        *out << "(none)";
        return;
    }
    for (char16_t c : item->dstPath().value()) *out << char(c < 128 ? c : '?');
}
}  // namespace cw::model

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

    // Adds the files (relative to the files folder) in one go and returns the items by file.
    std::map<std::string, std::shared_ptr<model::ContentItem>> add(
        const std::vector<std::string>& files) {
        for (const auto& file : files) content("set/" + file, wav());
        controller->addPath(filesFolder() / "set");
        settle();
        std::map<std::string, std::shared_ptr<model::ContentItem>> byFile;
        for (const auto& item : model->items())
            byFile[std::filesystem::relative(item->srcPath(), filesFolder() / "set").string()] =
                item;
        return byFile;
    }

    // Validates and paints, as the window's timer does.
    void settle() {
        now += 20;
        window->repaint();
    }

    // Runs the user-interface thread's callbacks and repaints until `done` holds; false when
    // half a minute passes first.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            settle();
        }
        return true;
    }
    // Waits for a bank being written behind the progress popup to end.
    bool finishGeneration() {
        return runUntil([this] { return !main->generation(); });
    }

    // A key press with the modifiers held, through the window: the host first, then the menu.
    bool shortcut(int32_t modifiers, int32_t keyCode) {
        host->modifiersChanged(modifiers);
        const bool taken = window->keyDown(keyCode);
        host->modifiersChanged(0);
        settle();
        return taken;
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

    // Moves the pointer to the middle of a component, in device pixels.
    void pointAt(const ui::UIComponent& component) {
        const graphics::Rect r = component.windowBounds();
        const float k = host->scale();
        host->pointerMove((r.left + r.right) / 2 * k, (r.top + r.bottom) / 2 * k);
    }
    // A left click on the component with the modifiers held: move there, press, release.
    void click(const ui::UIComponent& component, int32_t modifiers = 0) {
        pointAt(component);
        host->modifiersChanged(modifiers);
        host->buttonDown(ui::MouseEvent::Button::Left);
        host->buttonUp(ui::MouseEvent::Button::Left);
        host->modifiersChanged(0);
        settle();
    }
    // The popup of that type shown over the window, if any.
    template <typename Popup>
    std::shared_ptr<Popup> shownPopup() {
        for (const auto& child : host->root()->children()) {
            auto popupHost = std::dynamic_pointer_cast<ui::PopupHost>(child);
            if (popupHost && !popupHost->closing())
                if (auto p = std::dynamic_pointer_cast<Popup>(popupHost->content())) return p;
        }
        return nullptr;
    }
    void clickRow(const std::shared_ptr<model::ContentItem>& item, int32_t modifiers = 0) {
        auto row = main->grid()->rowOf(item);
        ASSERT_TRUE(row);
        click(*row, modifiers);
    }
    void doubleClickRow(const std::shared_ptr<model::ContentItem>& item) {
        auto row = main->grid()->rowOf(item);
        ASSERT_TRUE(row);
        pointAt(*row);
        host->buttonDown(ui::MouseEvent::Button::Left);
        host->buttonUp(ui::MouseEvent::Button::Left);
        host->doubleClick(ui::MouseEvent::Button::Left);
        host->buttonUp(ui::MouseEvent::Button::Left);
        settle();
    }

    uint32_t now = 1000;
    std::shared_ptr<ui::UI> host;
    std::shared_ptr<platform::HeadlessWindow> window;
    std::shared_ptr<CratewrightUI> main;
};

}  // namespace cw::mainwindow::testing
