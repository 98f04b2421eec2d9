#pragma once

#include <memory>
#include <string>

#include "ui/core/UIWindow.h"

namespace cw::platform::gtk {

// Prepares GTK for the program (program and window class name "cratewright"). Returns false,
// after printing one line, when there is no graphical session to show a window in.
bool initialiseToolkit();

// The native top-level window on GTK 3: a menu bar built from the OsMenu model and a drawing
// area that shows the host's pixels (painted at device pixels, so it stays crisp at any scale
// factor). It turns GDK input into the host's entry points, file drops into the file-drag mode,
// and gives the toolkit GTK's dialogs, message boxes and clipboard.
//
// Nothing calls close, minimize, restore, maximize, isMinimized, keepOnScreen,
// runModal, hide, screenPosition, setScreenPosition, screenSize, restoredClientSize and
// nativeHandle; they are unused on this platform and keep the interface's defaults.
class GtkUIWindow : public ui::UIWindow {
public:
    GtkUIWindow();
    ~GtkUIWindow() override;

    bool setTitle(const std::u16string& text) override;
    // The name of an embedded PNG, e.g. "winicons/window.png"; true even when none is found.
    bool setIcon(const std::string& resourceName) override;
    bool setMenu(std::shared_ptr<ui::OsMenu> menu) override;
    std::vector<std::filesystem::path> showFileDialog(
        ui::FileDialogKind kind, const ui::FileDialogOptions& options) override;
    int askQuestion(const std::u16string& text, const std::u16string& detail,
                    const std::vector<std::u16string>& buttons) override;
    void showMessage(const std::u16string& caption, const std::u16string& text,
                     ui::MessageIcon icon) override;
    bool showInFileManager(const std::filesystem::path& file) override;
    // The desktop's recent list (GtkRecentManager), shared with file managers and other programs.
    std::vector<std::filesystem::path> recentFiles(const std::string& mimeType,
                                                   size_t limit) override;
    void addRecentFile(const std::filesystem::path& file, const std::string& mimeType) override;
    void removeRecentFile(const std::filesystem::path& file) override;
    void showAbout(const ui::AboutInfo& about) override;
    void showShortcuts(const std::vector<ui::ShortcutGroup>& groups) override;
    std::u16string clipboardText() override;
    bool setClipboardText(const std::u16string& text) override;
    // Shows the window and asks the window manager to raise and focus it.
    bool bringToFront() override;
    bool centreOnScreen() override;
    bool setMousePosition(graphics::Point point) override;
    bool showCursor() override;
    bool hideCursor() override;
    void open(const ui::WindowOptions& options, std::shared_ptr<ui::UI> host) override;
    void destroy() override;
    bool isOpen() override;
    void show() override;
    graphics::Point clientToScreen(graphics::Point point) override;
    std::shared_ptr<ui::UI> host() override;
    float dpiScale() override;

    struct Native;

private:
    std::shared_ptr<ui::OsMenu> menu_;
    std::unique_ptr<Native> native_;
    // The native state of a destroyed window lives as long as the window object, since the
    // event that destroyed it may still be running in it.
    std::unique_ptr<Native> retired_;
};

}  // namespace cw::platform::gtk
