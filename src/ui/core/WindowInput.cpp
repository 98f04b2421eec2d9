/*
 * Forwards a native window's input reports to the UI host and validates the host after each one,
 * so layout and the window's callback follow every event. File drags are a small state machine in
 * drag_: moves, the file list, a deferred leave and the drop may arrive in any order. Once a
 * non-empty list is known, a FileDragDropMetaModePayload is made and handed to the host with
 * beginFileDrag, and endDrag closes it with endMetaMode.
 */
#include "ui/core/WindowInput.h"

#include <utility>

#include "ui/core/FileDragDropMetaModePayload.h"
#include "ui/core/UI.h"

namespace cw::ui {

WindowInput::WindowInput(std::shared_ptr<UI> host, std::function<void()> validated)
    : host_(std::move(host)), validated_(std::move(validated)) {
    // Something else may end the drag's mode (a modal dialog); the drag then waits for a leave.
    metaModeEnded_ = host_->onMetaModeEnd.connect(
        [this](const std::shared_ptr<MetaModePayload>&) { drag_.payload.reset(); });
}

WindowInput::~WindowInput() = default;

// Every report ends here: the host catches up first, then the window's callback runs and may read
// the new layout.
void WindowInput::validate() {
    host_->validate();
    if (validated_) validated_();
}

// --- Pointer

void WindowInput::setPointerSource(MouseEvent::PointerSource source) {
    host_->setPointerSource(source);
}

void WindowInput::pointerMove(graphics::Point pixel) {
    host_->pointerMove(pixel.x, pixel.y);
    validate();
}

void WindowInput::buttonDown(MouseEvent::Button button, graphics::Point pixel) {
    // The press is placed by moving the pointer first, so the host hits whatever lies under the
    // given pixel.
    host_->pointerMove(pixel.x, pixel.y);
    host_->buttonDown(button);
    validate();
}

void WindowInput::doubleClick(MouseEvent::Button button, graphics::Point pixel) {
    host_->pointerMove(pixel.x, pixel.y);
    host_->doubleClick(button);
    validate();
}

// No position here: the release happens where the last move left the pointer.
void WindowInput::buttonUp(MouseEvent::Button button) {
    host_->buttonUp(button);
    validate();
}

void WindowInput::wheel(float deltaX, float deltaY) {
    host_->wheel(deltaX, deltaY);
    validate();
}

void WindowInput::pointerLeave() {
    host_->pointerLeave();
    validate();
}

void WindowInput::captureLost() {
    // Without a capture owner there is nothing to end; the host is still validated.
    if (host_->captureOwner()) host_->endCapture();
    validate();
}

// --- Keyboard and focus

void WindowInput::modifiersChanged(int32_t mask) {
    // An unchanged mask is dropped before it costs a validation.
    if (mask == host_->modifiers()) return;
    host_->modifiersChanged(mask);
    validate();
}

KeyOutcome WindowInput::keyDown(int32_t keyCode) {
    KeyOutcome outcome = KeyOutcome::Unhandled;
    // Keys the host takes never reach the shortcuts; code 0 and a missing fallback skip them too,
    // leaving Unhandled.
    if (host_->keyDown(keyCode))
        outcome = KeyOutcome::Host;
    else if (keyCode != 0 && shortcuts_ && shortcuts_(host_->modifiers(), keyCode))
        outcome = KeyOutcome::Shortcut;
    validate();
    return outcome;
}

void WindowInput::keyUp(int32_t keyCode) {
    host_->keyUp(keyCode);
    validate();
}

void WindowInput::characters(std::u16string_view text) {
    // Each UTF-16 unit goes in on its own, so a surrogate pair arrives as two calls; the whole
    // text costs one validation.
    for (char16_t unit : text) host_->character(unit);
    validate();
}

void WindowInput::focusGained() {
    host_->windowFocusGained();
    validate();
}

void WindowInput::focusLost() {
    host_->windowFocusLost();
    validate();
}

// --- File drags

bool WindowInput::askForFiles() { return !std::exchange(drag_.filesAskedFor, true); }

// Any move cancels a leave reported earlier in the same turn. askForFiles() gives true once per
// drag, because its flag only resets when endDrag clears drag_, so fetchFiles is asked for on the
// first move only.
DragReply WindowInput::dragMove(graphics::Point pixel) {
    drag_.position = pixel;
    drag_.inside = true;
    drag_.leavePending = false;
    // Until the list is there the drop is allowed: a drop that comes first waits for the list,
    // and the drop targets decide then.
    if (!drag_.payload)
        return {drag_.noFiles ? DropEffect::None : DropEffect::Copy, askForFiles()};
    return {moveDragTo(pixel)};
}

// Replies in the order the checks run: Gone when nothing waits; a plain Moving reply for an empty
// list without a drop; Dropped for an empty list after a drop; otherwise the drop's result or the
// answer at the last position.
DragReply WindowInput::dragFiles(std::vector<std::filesystem::path> files) {
    // The drag left before its list came.
    if (!drag_.inside && !drag_.dropPending) return {DropEffect::None, false, DragProgress::Gone};
    // An empty list means nothing to drop: later moves answer None and a drop ends the drag at
    // once.
    if (files.empty()) {
        drag_.noFiles = true;
        if (!drag_.dropPending) return {};
        endDrag(false);
        return {DropEffect::None, false, DragProgress::Dropped};
    }
    // Only the first list makes a payload; a second list for the same drag is not used.
    if (!drag_.payload) {
        auto payload = std::make_shared<FileDragDropMetaModePayload>();
        payload->files = std::move(files);
        drag_.payload = payload;
        host_->beginFileDrag(payload);
    }
    // A drop that came before the list is finished now, at the position the drop gave.
    if (std::exchange(drag_.dropPending, false)) return finishDrop();
    // The list comes without a position; the drag is where the last move put it.
    return {moveDragTo(drag_.position)};
}

void WindowInput::dragLeave() { drag_.leavePending = true; }

// Runs even without a payload: endDrag resets all drag state before it checks for one, so a drag
// whose list never came is forgotten too.
void WindowInput::settleDragLeave() {
    if (drag_.leavePending) endDrag(true);
}

DragReply WindowInput::drop(graphics::Point pixel) {
    // Cancels the leave reported just before the drop, so settleDragLeave does not end this drag.
    drag_.leavePending = false;
    drag_.position = pixel;
    if (drag_.payload) return finishDrop();
    if (drag_.noFiles) {
        endDrag(false);
        return {DropEffect::None, false, DragProgress::Dropped};
    }
    // Without a list the drop waits; fetchFiles is true only if no move asked before.
    drag_.dropPending = true;
    return {DropEffect::None, askForFiles(), DragProgress::DropWaiting};
}

// Reports the pointer at a place of the drag; whether a drop there would be taken.
DropEffect WindowInput::moveDragTo(graphics::Point pixel) {
    // The local copy keeps the payload alive and readable even if the meta mode ends during the
    // move and the constructor's slot resets drag_.payload.
    const auto payload = drag_.payload;
    // Cleared before each move so only a target under the pointer in this move can set it again;
    // the answer is Copy only when it is set and the files were accepted.
    payload->overTarget = false;
    host_->pointerMove(pixel.x, pixel.y);
    validate();
    return payload->accepted && payload->overTarget ? DropEffect::Copy : DropEffect::None;
}

DragReply WindowInput::finishDrop() {
    // The effect is read at the drop's position before the release; the synthetic left release
    // then lets a target under the pointer take the files.
    const DropEffect effect = moveDragTo(drag_.position);
    host_->buttonUp(MouseEvent::Button::Left);
    // False: the pointer is still over the window, so no leave is sent.
    endDrag(false);
    return {effect, false, DragProgress::Dropped};
}

void WindowInput::endDrag(bool left) {
    // Taking drag_ by exchange resets every flag first, so the host calls below see no drag left.
    const auto payload = std::exchange(drag_, {}).payload;
    if (!payload) return;
    payload->overTarget = false;
    if (left) host_->pointerLeave();
    host_->endMetaMode();
    validate();
}

}  // namespace cw::ui
