/*
 * Default bodies for every UIWindow service. Each one returns a failure or neutral value, or does
 * nothing, so a platform window overrides only what it supports and callers can always call
 * through. The constructor is the only place with behaviour: it ties the close request to
 * destruction, governed by the destroyOnClose flag.
 */
#include "ui/core/UIWindow.h"

namespace cw::ui {

UIWindow::UIWindow() {
    // The flag is read when the signal fires, not when it is connected, so setDestroyOnClose
    // called later still takes effect. destroy() is virtual, so this calls the platform's
    // override.
    onCloseRequested.connect([this](UIWindow&) {
        if (destroyOnClose_) destroy();
    });
}

UIWindow::~UIWindow() = default;

bool UIWindow::setTitle(const std::u16string&) {
    return false;
}
bool UIWindow::setIcon(const std::string&) {
    return false;
}
bool UIWindow::setMenu(std::shared_ptr<OsMenu>) {
    return false;
}
std::vector<std::filesystem::path> UIWindow::showFileDialog(FileDialogKind,
                                                            const FileDialogOptions&) {
    return {};
}
void UIWindow::showMessage(const std::u16string&, const std::u16string&, MessageIcon) {}
// Returns -1, the same answer as a dismissed question, so callers need no separate path for a
// window without dialogs.
int UIWindow::askQuestion(const std::u16string&, const std::u16string&,
                          const std::vector<std::u16string>&) { return -1; }
bool UIWindow::showInFileManager(const std::filesystem::path&) { return false; }
std::vector<std::filesystem::path> UIWindow::recentFiles(const std::string&, size_t) {
    return {};
}
void UIWindow::addRecentFile(const std::filesystem::path&, const std::string&) {}
void UIWindow::removeRecentFile(const std::filesystem::path&) {}
void UIWindow::showAbout(const AboutInfo&) {}
void UIWindow::showShortcuts(const std::vector<ShortcutGroup>&) {}
std::u16string UIWindow::clipboardText() { return {}; }
bool UIWindow::setClipboardText(const std::u16string&) { return false; }
bool UIWindow::bringToFront() { return false; }
bool UIWindow::centreOnScreen() { return false; }
bool UIWindow::close() { return false; }
bool UIWindow::minimize() { return false; }
bool UIWindow::restore() { return false; }
bool UIWindow::maximize() { return false; }
bool UIWindow::isMinimized() { return false; }
bool UIWindow::keepOnScreen(std::optional<graphics::Point>) { return false; }
bool UIWindow::setMousePosition(graphics::Point) { return false; }
bool UIWindow::showCursor() { return false; }
bool UIWindow::hideCursor() { return false; }
void UIWindow::open(const WindowOptions&, std::shared_ptr<UI>) {}
void UIWindow::destroy() {}
bool UIWindow::isOpen() {
    return false;
}
void UIWindow::runModal() {}
void UIWindow::show() {}
void UIWindow::hide() {}
graphics::Point UIWindow::clientToScreen(graphics::Point) {
    return {0, 0};
}
graphics::Point UIWindow::screenPosition() {
    return {0, 0};
}
void UIWindow::setScreenPosition(graphics::Point) {}
graphics::Size UIWindow::screenSize() {
    // The largest float in both axes, so no finite size is larger than this screen.
    constexpr float largest = std::numeric_limits<float>::max();
    return {largest, largest};
}
graphics::Size UIWindow::restoredClientSize() {
    return {-1, -1};
}
void* UIWindow::nativeHandle() {
    return nullptr;
}
std::shared_ptr<UI> UIWindow::host() {
    return nullptr;
}
// A neutral factor: multiplying or dividing by 1 leaves every coordinate unchanged.
float UIWindow::dpiScale() {
    return 1.0f;
}
void UIWindow::setNativePointerLock(bool) {}
bool UIWindow::hasNativePointerLock() {
    // With this default the host always emulates the lock by moving the cursor back.
    return false;
}

}  // namespace cw::ui
