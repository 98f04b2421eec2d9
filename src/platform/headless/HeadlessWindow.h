#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "graphics/Region.h"
#include "graphics/Surface.h"
#include "ui/core/UI.h"
#include "ui/core/UIWindow.h"
#include "ui/core/WindowInput.h"

namespace cw::platform {

// A window without a display: a pixel surface of the host's size that is repainted on request.
// Tests and benchmarks build trees in it, paint them and look at the pixels. Dialogs are answered
// from a queue the test fills, and every dialog and message box asked for is recorded.
class HeadlessWindow : public ui::UIWindow {
public:
    using DialogKind = ui::FileDialogKind;
    struct DialogRequest {
        DialogKind kind;
        ui::FileDialogOptions options;
    };
    struct Question {
        std::u16string text;
        std::u16string detail;
        std::vector<std::u16string> buttons;
    };
    struct Message {
        std::u16string caption;
        std::u16string text;
        ui::MessageIcon icon;
    };

    // Attaches a new window to the host and sizes its surface to the host's pixel size.
    static std::shared_ptr<HeadlessWindow> create(const std::shared_ptr<ui::UI>& host);

    explicit HeadlessWindow(const std::shared_ptr<ui::UI>& host);

    // Validates the host and repaints the dirty region; returns the region that was painted.
    graphics::Region repaint();
    // Marks every pixel dirty, so the next repaint() draws the whole window.
    void invalidateAll();

    const graphics::Surface& surface() const { return surface_; }
    // Unpremultiplied ARGB; transparent outside the window.
    graphics::Color pixelAt(int x, int y) const { return surface_.pixelAt(x, y); }
    // Writes the window's pixels as a PNG file, whole or not at all; false on failure.
    bool writePng(const std::filesystem::path& path) const;

    const std::u16string& title() const { return title_; }
    const std::shared_ptr<ui::OsMenu>& menu() const { return menu_; }
    // Where input is reported, as a native window reports it.
    ui::WindowInput& input() { return input_; }
    // A key press: the host first, then the menu's shortcuts. Returns whether either took it.
    bool keyDown(int32_t keyCode);

    // A file drag from another program whose file list is known from the start (positions in
    // device pixels). Each returns whether a drop at that place would be taken (the drop:
    // whether it was); a leave takes effect at once, as no drop can follow in the same turn.
    bool dragEnter(std::vector<std::filesystem::path> files, float x, float y);
    bool dragMove(float x, float y);
    void dragLeave();
    bool drop(float x, float y);

    // The answer of the next dialog: the chosen paths (one for the single-path dialogs), or
    // none for a cancelled dialog. A dialog asked for with an empty queue is cancelled.
    void queueDialogAnswers(std::vector<std::filesystem::path> paths);
    void queueDialogAnswer(const std::filesystem::path& path) {
        queueDialogAnswers(std::vector<std::filesystem::path>{path});
    }
    void queueDialogCancel() { queueDialogAnswers({}); }
    size_t pendingDialogAnswers() const { return answers_.size(); }
    const std::vector<DialogRequest>& dialogRequests() const { return dialogRequests_; }
    const std::vector<Message>& messages() const { return messages_; }
    // The index of the button the next question is answered with; an empty queue dismisses it.
    void queueQuestionAnswer(int button) { questionAnswers_.push_back(button); }
    const std::vector<Question>& questions() const { return questions_; }
    // The About boxes and shortcut lists shown, in order.
    const std::vector<ui::AboutInfo>& aboutBoxes() const { return aboutBoxes_; }
    const std::vector<std::vector<ui::ShortcutGroup>>& shortcutLists() const {
        return shortcutLists_;
    }
    // The files asked to be shown in the file manager, in order.
    const std::vector<std::filesystem::path>& shownInFileManager() const { return shownFiles_; }

    bool setTitle(const std::u16string& text) override;
    bool setMenu(std::shared_ptr<ui::OsMenu> menu) override;
    int askQuestion(const std::u16string& text, const std::u16string& detail,
                    const std::vector<std::u16string>& buttons) override;
    bool showInFileManager(const std::filesystem::path& file) override {
        shownFiles_.push_back(file);
        return true;
    }
    void showAbout(const ui::AboutInfo& about) override { aboutBoxes_.push_back(about); }
    void showShortcuts(const std::vector<ui::ShortcutGroup>& groups) override {
        shortcutLists_.push_back(groups);
    }
    // A recent list of the window's own (the desktop's is left alone), all of one type.
    std::vector<std::filesystem::path> recentFiles(const std::string& mimeType,
                                                   size_t limit) override;
    void addRecentFile(const std::filesystem::path& file, const std::string& mimeType) override;
    void removeRecentFile(const std::filesystem::path& file) override;
    std::u16string clipboardText() override { return clipboard_; }
    bool setClipboardText(const std::u16string& text) override;
    // Dialogs are recorded and answered from the queue; messages are recorded.
    std::vector<std::filesystem::path> showFileDialog(
        ui::FileDialogKind kind, const ui::FileDialogOptions& options) override;
    void showMessage(const std::u16string& caption, const std::u16string& text,
                     ui::MessageIcon icon) override;
    void destroy() override;
    bool isOpen() override { return open_; }
    std::shared_ptr<ui::UI> host() override { return host_; }
    graphics::Size restoredClientSize() override;

private:
    void resize(graphics::Size pixelSize);

    std::shared_ptr<ui::UI> host_;
    graphics::Surface surface_{0, 0};
    graphics::Region pending_;
    std::u16string title_;
    std::shared_ptr<ui::OsMenu> menu_;
    std::deque<std::vector<std::filesystem::path>> answers_;
    std::vector<DialogRequest> dialogRequests_;
    std::vector<Message> messages_;
    std::deque<int> questionAnswers_;
    std::vector<Question> questions_;
    std::vector<std::filesystem::path> shownFiles_;
    std::vector<ui::AboutInfo> aboutBoxes_;
    std::vector<std::vector<ui::ShortcutGroup>> shortcutLists_;
    std::vector<std::pair<std::filesystem::path, std::string>> recent_;  // newest first
    std::u16string clipboard_;
    ui::WindowInput input_;
    bool open_ = true;
    base::ScopedConnection sizeConnection_;
    base::ScopedConnection repaintConnection_;
};

}  // namespace cw::platform
