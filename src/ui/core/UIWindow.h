#pragma once

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Signal.h"
#include "graphics/Geometry.h"
#include "ui/core/FileTypeFilter.h"

namespace cw::ui {

class UI;
class OsMenu;

// What a file or folder dialog is asked for. `clientId` keys the folder the dialog remembers for
// its purpose; `startFolder` is used when it exists.
struct FileDialogOptions {
    std::u16string title;
    std::vector<FileTypeFilter> filters;
    std::filesystem::path startFolder;
    std::u16string defaultName;
    std::string clientId;
};

// Open: one existing file; Save: one file name, asking before overwriting; OpenFiles: any
// number of existing files; Folder: one folder.
enum class FileDialogKind { Open, Save, OpenFiles, Folder };

enum class MessageIcon { Information, Warning, Error };

// What an About box shows: the program's name, its version, a line of what it does, and the
// embedded PNG of its icon.
struct AboutInfo {
    std::u16string name;
    std::u16string version;
    std::u16string description;
    std::string iconResource;
};

// A list of keyboard shortcuts under a heading: each row a command and its keys.
struct ShortcutGroup {
    std::u16string heading;
    std::vector<std::pair<std::u16string, std::u16string>> rows;
};

// How a native window is made.
struct WindowOptions {
    bool resizable = false;    // the user can resize it; the root follows its size
    bool startHidden = false;  // open() leaves it hidden until show()
};

// The services a native window gives the toolkit. Every operation has a harmless default, so a
// platform implements only what it supports.
class UIWindow : public std::enable_shared_from_this<UIWindow> {
public:
    using WindowSignal = base::Signal<UIWindow&>;

    UIWindow();
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;
    virtual ~UIWindow();

    virtual bool setTitle(const std::u16string& text);
    virtual bool setIcon(const std::string& resourceName);
    virtual bool setMenu(std::shared_ptr<OsMenu> menu);
    // Shell services that belong to the window: file and folder dialogs owned by it, message
    // boxes, the clipboard. Dialogs return an empty result when cancelled or when they fail.
    virtual std::vector<std::filesystem::path> showFileDialog(FileDialogKind kind,
                                                              const FileDialogOptions& options);
    std::filesystem::path showOpenDialog(const FileDialogOptions& options) {
        return onePath(showFileDialog(FileDialogKind::Open, options));
    }
    std::filesystem::path showSaveDialog(const FileDialogOptions& options) {
        return onePath(showFileDialog(FileDialogKind::Save, options));
    }
    std::vector<std::filesystem::path> showOpenFilesDialog(const FileDialogOptions& options) {
        return showFileDialog(FileDialogKind::OpenFiles, options);
    }
    std::filesystem::path showFolderDialog(const FileDialogOptions& options) {
        return onePath(showFileDialog(FileDialogKind::Folder, options));
    }
    // A modal message box with an OK button.
    virtual void showMessage(const std::u16string& caption, const std::u16string& text,
                             MessageIcon icon = MessageIcon::Error);
    // A modal question: `text` in bold, `detail` under it, and the buttons in order, the first
    // the default. The index of the button chosen; -1 when the question was dismissed.
    virtual int askQuestion(const std::u16string& text, const std::u16string& detail,
                            const std::vector<std::u16string>& buttons);
    // The desktop's list of recently used files of one MIME type, newest first, at most
    // `limit`; adding puts a file at its top, removing takes one off (a file that is gone).
    virtual std::vector<std::filesystem::path> recentFiles(const std::string& mimeType,
                                                           size_t limit);
    virtual void addRecentFile(const std::filesystem::path& file, const std::string& mimeType);
    virtual void removeRecentFile(const std::filesystem::path& file);
    // The program's About box, and a window listing keyboard shortcuts; both modal.
    virtual void showAbout(const AboutInfo& about);
    virtual void showShortcuts(const std::vector<ShortcutGroup>& groups);
    // Shows the file selected in the desktop's file manager (or at least its folder); reports
    // whether a file manager was reached.
    virtual bool showInFileManager(const std::filesystem::path& file);
    // Plain text on the clipboard; empty when there is none. Setting reports success.
    virtual std::u16string clipboardText();
    virtual bool setClipboardText(const std::u16string& text);
    virtual bool bringToFront();
    virtual bool centreOnScreen();
    virtual bool close();
    virtual bool minimize();
    virtual bool restore();
    virtual bool maximize();
    virtual bool isMinimized();
    // Moves the window inside the work area of the monitor under the point (or the window).
    virtual bool keepOnScreen(std::optional<graphics::Point> point);
    virtual bool setMousePosition(graphics::Point point);
    virtual bool showCursor();
    virtual bool hideCursor();
    // Creates the native window for the host.
    virtual void open(const WindowOptions& options, std::shared_ptr<UI> host);
    virtual void destroy();
    virtual bool isOpen();
    virtual void runModal();
    virtual void show();
    virtual void hide();
    // In component units.
    virtual graphics::Point clientToScreen(graphics::Point point);
    virtual graphics::Point screenPosition();
    virtual void setScreenPosition(graphics::Point point);
    virtual graphics::Size screenSize();
    virtual graphics::Size restoredClientSize();
    virtual void* nativeHandle();
    virtual std::shared_ptr<UI> host();
    virtual float dpiScale();
    virtual void setNativePointerLock(bool locked);
    // While false, the host emulates a locked pointer by moving the cursor back after moves.
    virtual bool hasNativePointerLock();

    bool destroyOnClose() const { return destroyOnClose_; }
    void setDestroyOnClose(bool b) { destroyOnClose_ = b; }

    // The user asked to close the window; destroys it while destroyOnClose is set.
    WindowSignal onCloseRequested;
    WindowSignal onDestroyed;
    WindowSignal onTimer;
    WindowSignal onOwnerMoved;

private:
    static std::filesystem::path onePath(const std::vector<std::filesystem::path>& paths) {
        return paths.empty() ? std::filesystem::path() : paths.front();
    }

    bool destroyOnClose_ = true;
};

}  // namespace cw::ui
