#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/Signal.h"
#include "graphics/Geometry.h"
#include "ui/core/MouseEvent.h"

namespace cw::ui {

class UI;
struct FileDragDropMetaModePayload;

// Whether a drop at the drag's place would be taken; the native drag shows it as its cursor.
enum class DropEffect { None, Copy };

// Who took a key press.
enum class KeyOutcome { Unhandled, Host, Shortcut };

// Where a file drag over the window stands after a report; Gone: it left, nothing to answer.
enum class DragProgress { Moving, DropWaiting, Dropped, Gone };

// What the native drag is to do after a report of a file drag.
struct DragReply {
    DropEffect effect = DropEffect::None;  // the answer for the drag's place; for a finished
                                           // drop, whether it was taken
    bool fetchFiles = false;               // ask the drag's source for its file list now
    DragProgress progress = DragProgress::Moving;
};

// Everything a native window reports about input, for every platform: the pointer, buttons,
// wheel, keys and characters, modifiers, the window's focus, and file drags from other
// programs. Each report goes to the host's entry points and the host is validated after it, so
// a window only translates its native events. Positions are in device pixels of the client area.
class WindowInput {
public:
    // Offers a key the host did not take to the menu's shortcuts; true when one took it.
    using ShortcutFallback = std::function<bool(int32_t modifiers, int32_t keyCode)>;

    // `validated` runs after every validation (a window follows the new layout there).
    explicit WindowInput(std::shared_ptr<UI> host, std::function<void()> validated = {});
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;
    ~WindowInput();

    void setShortcutFallback(ShortcutFallback fallback) { shortcuts_ = std::move(fallback); }
    // Brings the host's properties and layout up to date and tells the window.
    void validate();

    // --- Pointer. A window reports the modifier state that came with an event first.
    void setPointerSource(MouseEvent::PointerSource source);
    void pointerMove(graphics::Point pixel);
    // A press at a place; the second press of a double click is reported as doubleClick.
    void buttonDown(MouseEvent::Button button, graphics::Point pixel);
    void doubleClick(MouseEvent::Button button, graphics::Point pixel);
    void buttonUp(MouseEvent::Button button);
    // Notches away from the user are positive; fractions come from smooth scrolling.
    void wheel(float deltaX, float deltaY);
    void pointerLeave();
    // Another window (a menu, a dialog) took the pointer: a component holding it loses it.
    void captureLost();

    // --- Keyboard and focus.
    void modifiersChanged(int32_t mask);
    // A key with the toolkit's code (0 for keys without one): the host first, then, for a key
    // with a code, the menu's shortcuts with the host's modifiers.
    KeyOutcome keyDown(int32_t keyCode);
    void keyUp(int32_t keyCode);
    void characters(std::u16string_view text);
    void focusGained();
    void focusLost();

    // --- File drags. A window reports the drag over it, the drag's file list once it has it
    // (asked for with fetchFiles; a window that knows the list at once reports it after the
    // first move), the leave and the drop. A drop before the list waits for it.
    DragReply dragMove(graphics::Point pixel);
    DragReply dragFiles(std::vector<std::filesystem::path> files);
    // Native drags report a leave before every drop, so a leave only takes effect at
    // settleDragLeave(), which the window calls once the current turn of its loop is over.
    void dragLeave();
    void settleDragLeave();
    DragReply drop(graphics::Point pixel);
    bool dragActive() const { return drag_.payload != nullptr; }

private:
    // The one drag over the window.
    struct FileDrag {
        std::shared_ptr<FileDragDropMetaModePayload> payload;  // once the files are known
        graphics::Point position;  // of the last move or the drop
        bool inside = false;
        bool filesAskedFor = false;
        bool dropPending = false;
        bool leavePending = false;
        bool noFiles = false;  // the list came empty: nothing to drop
    };

    bool askForFiles();
    DropEffect moveDragTo(graphics::Point pixel);
    DragReply finishDrop();
    void endDrag(bool left);

    std::shared_ptr<UI> host_;
    std::function<void()> validated_;
    ShortcutFallback shortcuts_;
    FileDrag drag_;
    base::ScopedConnection metaModeEnded_;
};

}  // namespace cw::ui
