/*
 * Shows a value as a label and, on a click, keyboard focus, Enter or F2, opens a ScrollableEditBox
 * in a popup over it. The edit box holds the text at all times: setValue and cancel write to it,
 * its onTextChanged refreshes the label, and value_ keeps the last committed text that Escape
 * restores. Editing ends through commit or cancel, both of which run endEditing. The label's moves
 * and resizes, and the popup's resizes, go through reposition, which keeps the hover highlight and
 * the editor on the label.
 */
#include "ui/widgets/EditableField.h"

#include <utility>

#include "ui/core/Cursor.h"
#include "ui/core/UI.h"
#include "ui/input/KeyCodes.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/HoverFadeContainer.h"
#include "ui/widgets/PopupHost.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/SnapinScroller.h"

namespace cw::ui {

namespace {

// The editor is shown and removed at once, closes on a press outside it and when the window
// loses the focus.
constexpr int32_t kEditorPopupFlags = PopupHost::CloseOnOutsidePress |
                                      PopupHost::CloseOnWindowFocusLost | PopupHost::NoFadeIn |
                                      PopupHost::NoFadeOut;

}  // namespace

// build needs shared_from_this and weak_from_this, so it can only run once make_shared owns the
// field.
std::shared_ptr<EditableField> EditableField::create() {
    auto field = std::make_shared<EditableField>();
    field->build();
    return field;
}

EditableField::EditableField() = default;
// The tooltip lives in the host's overlay rather than under the field, so it has to be taken down
// here.
EditableField::~EditableField() {
    hideTooltip();
}

void EditableField::build() {
    auto self = weak_from_this();
    setStyle<styles::MouseCursor>(Cursor::get(Cursor::Shape::Text));
    // One text field for assistive tools, whether it shows its label or its editor.
    setAccessibleRole(AccessibleRole::TextField);
    setAccessibleState(kAccessibleEditable, true);
    setAccessibleState(kAccessibleFocusable, true);

    // This layer takes no mouse input, so presses reach the field; its highlight fades with the
    // hover over the field itself.
    overlay_ = std::make_shared<UIComponent>();
    overlay_->fill(0);
    overlay_->setClipsChildren(true);
    overlay_->setReceivesMouse(false);
    overlay_->setChildrenReceiveMouse(false);
    addChild(overlay_);
    highlight_ = std::make_shared<HoverFadeContainer>();
    highlight_->bindBackgroundColor<styles::ControlBackgroundColor>();
    highlight_->bindBorderColor<styles::TextColor>();
    highlight_->setHoverTarget(shared_from_this());
    overlay_->addChild(highlight_);

    label_ = std::make_shared<Label>();
    label_->setOverflow(Label::Overflow::Elide);
    label_->setAlignment(Label::TextAlignment::Fit);
    label_->setHorizontalAlignment(Alignment::Start);
    label_->setMargins(1, 3, 1, 3);
    // Whenever the label moves or resizes, the highlight and an open editor follow it.
    label_->onMoved.connect([this](UIComponent&) { reposition(); }, self);
    label_->onResized.connect([this](UIComponent&) { reposition(); }, self);
    addChild(label_);
    // The label hides from assistive tools because the field itself is the text field.
    label_->setAccessibleRole(AccessibleRole::None);

    editor_ = ScrollableEditBox::create();
    // The editor stays collapsed until beginEditing shows it in a popup.
    editor_->setVisibility(Visibility::Collapsed);
    editor_->bindBorderColor<styles::TextColor>();
    editor_->setShadowSize(3);
    editor_->setMinimumSize(20, 0);
    const auto& scroller = editor_->scroller();
    scroller->fill(1);
    scroller->setSnapContent(false);
    scroller->setFitWidth(true);
    scroller->setFitHeight(false);
    editBox_ = editor_->editBox();
    editBox_->fill(0, 2, 0, 2);
    editor_->setAccessibleRole(AccessibleRole::None);
    editor_->scroller()->setAccessibleRole(AccessibleRole::None);
    editBox_->setAccessibleRole(AccessibleRole::None);

    // Every text change, including setText from setValue or cancel, goes through here, so the
    // label always shows the box's text.
    editBox_->onTextChanged.connect(
        [this](EditBox&) {
            refreshDisplay();
            notifyAccessible(AccessibleChange::Text);
        },
        self);
    editBox_->onCaretMoved.connect(
        [this](EditBox&) { notifyAccessible(AccessibleChange::Caret); }, self);
    editBox_->onEnter.connect([this](EditBox&) { finishEditing(&EditableField::commit); }, self);
    editBox_->onEscape.connect([this](EditBox&) { finishEditing(&EditableField::cancel); }, self);
    // Focus reaching the box by another path also opens the editor. A call made while the editor
    // is open returns early.
    editBox_->focusSignal(FocusEvent::Gained, kBubbling)
        .connect(
            [this](FocusEvent&) {
                beginEditing();
                setAccessibleState(kAccessibleFocused, true);
            },
            self);
    // Losing the focus commits. When endEditing drops the focus itself, the editor is already
    // collapsed, so this commit does nothing.
    editBox_->focusSignal(FocusEvent::Lost, kBubbling)
        .connect(
            [this](FocusEvent&) {
                setAccessibleState(kAccessibleFocused, false);
                commit();
            },
            self);
    // Focus from the keyboard opens the editor; focus from a press waits for the click, and
    // focus given back by the closing editor opens nothing.
    setFocusable(true);
    focusSignal(FocusEvent::Gained, kBubbling)
        .connect(
            [this](FocusEvent& e) {
                const auto host = this->host();
                // The event has to target the field, not bubble up from the edit box. Focus handed
                // back by keepKeyboardFocus is skipped. A focus ring must be showing, which tells
                // keyboard focus apart from a press.
                if (e.target.get() != this || refocusing_ || !host || !host->focusRingVisible())
                    return;
                beginEditing(true);
            },
            self);
    keySignal(KeyEvent::KeyDown, kBubbling)
        .connect(
            [this](KeyEvent& e) {
                const bool opens = e.keyCode == key::kEnter || e.keyCode == key::function(2);
                // Only a bare Enter or F2 aimed at the field opens the editor; a key that bubbled
                // up from the editor or one with modifiers is left alone.
                if (e.target.get() != this || !e.propagates || e.modifiers != 0 || !opens) return;
                e.handled = true;
                beginEditing(true);
            },
            self);
    clickHandler_.attach(shared_from_this());
    watchPointerRest();
    clickHandler_.onClick.connect(
        [this](UIComponent&, MouseEvent& e) {
            // The editor opens on any click; the event is marked handled only when it still
            // propagates.
            if (e.propagates) e.handled = true;
            beginEditing();
        },
        self);
    // Up and Down would move the caret to an end of the single line, and with Shift select to
    // it; here they do nothing with any modifier, and neither does Ctrl+Space, so none of them
    // reaches the window's shortcuts either. Tab leaves the editor for the next stop after the
    // field.
    editBox_->keySignal(KeyEvent::KeyDown, kCapturing)
        .connect(
            [this](KeyEvent& e) {
                // Shift is the only modifier allowed and it reverses the direction; for example
                // Ctrl+Tab fails this test and reaches the edit box.
                if (e.keyCode == key::kTab && e.propagates &&
                    (e.modifiers & ~modifier::kShift) == 0) {
                    e.handled = true;
                    tabOut((e.modifiers & modifier::kShift) == 0);
                    return;
                }
                const bool upDown = e.keyCode == key::kUp || e.keyCode == key::kDown;
                const bool ctrlSpace =
                    (e.modifiers & modifier::kControl) != 0 && e.keyCode == key::kSpace;
                if ((upDown || ctrlSpace) && e.propagates) e.handled = true;
            },
            self);
    refreshDisplay();
}

void EditableField::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    // These are the changes that can alter availableWidth, which caps both the label and the
    // editor's scroller.
    if (keys.containsAny({horizontalAlignmentKey(), maximumSizeKey(), keys::kBounds})) {
        const float w = availableWidth();
        label_->setMaximumSize(w, kLargest);
        editor_->scroller()->setMaximumSize(w, kLargest);
    }
}

float EditableField::availableWidth() const {
    // A stretched field uses its real width; otherwise its maximum width is the cap.
    return horizontalAlignment() == Alignment::Stretch ? width() : maximumSize().width;
}

void EditableField::setValue(const std::u16string& text) {
    // value_ is set before the box's text, so the refresh that setText triggers finds both in
    // agreement. Text being typed at that moment is replaced.
    value_ = text;
    editBox_->setText(text);
}

std::u16string EditableField::value() const {
    // This reads the box rather than value_, so while editing it returns the uncommitted text.
    return editBox_->text();
}

void EditableField::setPlaceholder(const std::u16string& text) {
    if (placeholder_ == text) return;
    placeholder_ = text;
    refreshDisplay();
    notifyAccessible(AccessibleChange::Name);
}

bool EditableField::editing() const {
    return editor_->visibility() == Visibility::Visible;
}

void EditableField::refreshDisplay() {
    // An empty text shows the placeholder in italics.
    const std::u16string& text = editBox_->text();
    if (!text.empty()) {
        label_->clearStyle<styles::TextItalic>();
        label_->setText(text);
    } else {
        label_->setStyle<styles::TextItalic>(true);
        label_->setText(placeholder_);
    }
}

// A value cut at the field's width shows whole in a tooltip once the pointer rests on it.
void EditableField::watchPointerRest() {
    pointerSignal(MouseEvent::Move, kBubbling).connect([this](MouseEvent& e) {
        // Synthesized moves are ignored so they neither hide the tooltip nor restart the rest
        // timer. A real move restarts the timer and asks for update, which polls it.
        if (e.pointerSource == MouseEvent::PointerSource::Synthesized) return;
        hideTooltip();
        if (const auto h = host()) pointerMovedAt_ = h->now();
        requestUpdate();
    });
    pointerSignal(MouseEvent::Leave, kBubbling).connect([this](MouseEvent&) { hideTooltip(); });
    // Capturing sees presses on any child too, so every press hides the tooltip.
    pointerSignal(MouseEvent::ButtonDown, kCapturing).connect([this](MouseEvent&) {
        hideTooltip();
    });
    onDetachingFromHost.connect([this](UIComponent&, const std::shared_ptr<UI>&) { hideTooltip(); });
}

bool EditableField::pointerOver() const {
    const auto h = host();
    // Walks up from the hovered component, so the pointer counts as over the field when it is on
    // any descendant.
    for (auto c = h ? h->hovered() : nullptr; c; c = c->parent())
        if (c.get() == this) return true;
    return false;
}

void EditableField::update() {
    UIComponent::update();
    const auto h = host();
    // A tooltip appears only when none is up, the editor is closed, the label is elided and the
    // pointer is over the field.
    if (!h || tooltip_ || editing() || !label_->isElided() || !pointerOver()) return;
    // The unsigned difference still holds when the tick counter wraps. The check repeats each
    // update until the pointer has rested for more than Label::kTooltipDelay.
    if (h->now() - pointerMovedAt_ <= Label::kTooltipDelay) {
        requestUpdate();
        return;
    }
    tooltip_ = Label::showTooltipOverlay(*h, value_);
}

void EditableField::hideTooltip() {
    // The member is cleared before removal, so any call made during removeFromParent finds no
    // tooltip.
    if (const auto tooltip = std::exchange(tooltip_, nullptr)) tooltip->removeFromParent();
}

void EditableField::beginEditing(bool fromKeyboard) {
    if (editing()) return;
    hideTooltip();
    const auto popup = showPopup(shared_from_this(), editor_, kEditorPopupFlags, 0);
    // If the popup cannot be shown, nothing changes and the field is still not editing.
    if (!popup) return;
    label_->setVisibility(Visibility::Hidden);
    popupResized_ =
        popup->onResized.connect([this](UIComponent&) { reposition(); }, weak_from_this());
    editor_->setStyles(styles());
    // The editor is made visible before the focus moves, so the beginEditing call that the box's
    // focus handler makes sees editing() and returns.
    editor_->setVisibility(Visibility::Visible);
    if (const auto host = this->host()) {
        // Keyboard focus brings the focus ring into the editor; a plain setFocus does not.
        if (fromKeyboard)
            host->setKeyboardFocus(editBox_);
        else
            host->setFocus(editBox_);
    }
    keyboardEditing_ = fromKeyboard;
    // All the text is selected, so the first key typed replaces the value.
    editBox_->selectAll();
    onEditingChanged.emit(*this);
    reposition();
}

void EditableField::commit() {
    if (!editing()) return;
    takeEditedText();
    endEditing();
}

void EditableField::takeEditedText() {
    const std::u16string text = editBox_->text();
    // An unchanged text, even after edits that cancelled out, emits nothing.
    if (text == value_) return;
    value_ = text;
    onEditFinished.emit(*this, text);
}

std::u16string EditableField::accessibleTextContent() const {
    return editBox_->text();
}

int32_t EditableField::accessibleCaret() const {
    return editBox_->caret();
}

bool EditableField::setAccessibleCaret(int32_t index) {
    return editBox_->setAccessibleCaret(index);
}

std::pair<int32_t, int32_t> EditableField::accessibleSelection() const {
    // Outside editing the selection is reported as collapsed at the caret, because no selection is
    // shown.
    if (!editing()) return {editBox_->caret(), editBox_->caret()};
    return editBox_->accessibleSelection();
}

bool EditableField::setAccessibleSelection(int32_t start, int32_t end) {
    return editBox_->setAccessibleSelection(start, end);
}

// Outside editing an edit is typed and committed at once, as a click, typing and Enter would.
bool EditableField::replaceAccessibleText(int32_t start, int32_t end, const std::u16string& text) {
    // A failed replacement leaves both the text and the value as they were.
    if (!editBox_->replaceAccessibleText(start, end, text)) return false;
    if (!editing()) takeEditedText();
    return true;
}

bool EditableField::grabAccessibleFocus() {
    beginEditing();
    // Reports false when the popup could not be shown.
    return editing();
}

void EditableField::cancel() {
    // Restoring the box's text fires onTextChanged, so the label shows the old value again.
    editBox_->setText(value_);
    endEditing();
}

void EditableField::finishEditing(void (EditableField::*end)()) {
    // Read before end runs, because endEditing resets keyboardEditing_.
    const bool keyboard = keyboardEditing_;
    (this->*end)();
    if (keyboard) keepKeyboardFocus();
}

void EditableField::keepKeyboardFocus() {
    const auto host = this->host();
    if (!host) return;
    // refocusing_ keeps the field's focus handler from opening the editor again as the focus comes
    // back.
    refocusing_ = true;
    host->setKeyboardFocus(shared_from_this());
    refocusing_ = false;
}

void EditableField::tabOut(bool forward) {
    // The field is held alive through commit, whose onEditFinished handlers may release it, and
    // the reference is passed as the point to move the focus from.
    const auto self = shared_from_this();
    commit();
    if (const auto host = this->host()) host->moveFocusFrom(self, forward);
}

void EditableField::endEditing() {
    keyboardEditing_ = false;
    label_->setVisibility(Visibility::Visible);
    // The editor is collapsed before the focus is dropped, so the commit run by the box's
    // focus-lost handler sees editing() as false and does nothing.
    editor_->setVisibility(Visibility::Collapsed);
    // Disconnects the popup's resize handler before the editor leaves the popup.
    popupResized_ = {};
    editor_->removeFromParent();
    if (const auto host = this->host(); host && host->focused() == editBox_)
        host->setFocus(nullptr);
    onEditingChanged.emit(*this);
}

void EditableField::reposition() {
    highlight_->anchorLeftTop(label_->position());
    highlight_->setFixedSize(label_->width(), label_->height());
    const auto popupHost = editor_->parent();
    // Outside editing the editor has no parent, so only the highlight is placed.
    if (!popupHost) return;
    editor_->setVerticalAlignment(Alignment::Start);
    // The field's padded top-left is converted to window coordinates and then into the popup
    // host's own coordinates.
    editor_->anchorLeftTop(popupHost->toLocal(toWindow({padding().left, padding().top})));
    const auto& scroller = editor_->scroller();
    // The fixed width is cleared, so the scroller's width comes from its content up to the field's
    // available width.
    scroller->clearFixedWidth();
    scroller->setMaximumSize(availableWidth(), kLargest);
    editor_->setFixedHeight(height() - padding().top - padding().bottom);
}

}  // namespace cw::ui
