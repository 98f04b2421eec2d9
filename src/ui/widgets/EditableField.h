#pragma once

#include <memory>
#include <string>

#include "base/Signal.h"
#include "ui/core/UIComponent.h"
#include "ui/input/ClickHandler.h"

namespace cw::ui {

class EditBox;
class HoverFadeContainer;
class Label;
class ScrollableEditBox;

// A value shown as a plain label (its placeholder in italics while the value is empty) that
// turns into an editor when clicked: a ScrollableEditBox laid over the field in a popup. Enter
// or the editor losing the focus commits the text, Escape restores the value.
//
// The field is a Tab stop: reaching it from the keyboard opens the editor with the text
// selected, Tab and Shift+Tab in the editor commit and move on, and Enter or Escape give the
// focus back to the field, where Enter or F2 edit again.
class EditableField : public UIComponent, public AccessibleText {
public:
    using EditFinishedSignal = base::Signal<EditableField&, const std::u16string&>;
    using FieldSignal = base::Signal<EditableField&>;

    static std::shared_ptr<EditableField> create();
    EditableField();
    ~EditableField() override;

    void propertiesChanged(const Keys& keys) override;

    // Sets the committed value and shows it; never emits onEditFinished.
    void setValue(const std::u16string& text);
    // The editor's text: the value, or what is being typed while editing.
    std::u16string value() const;
    const std::u16string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::u16string& text);
    bool editing() const;

    const std::shared_ptr<Label>& displayLabel() const { return label_; }
    const std::shared_ptr<ScrollableEditBox>& editor() const { return editor_; }
    const std::shared_ptr<EditBox>& editBox() const { return editBox_; }
    const std::shared_ptr<HoverFadeContainer>& hoverHighlight() const { return highlight_; }
    // The whole value, shown after the pointer rested on a field whose value is cut; else null.
    const std::shared_ptr<UIComponent>& tooltip() const { return tooltip_; }

    // Read and edited by an assistive tool like the editor; outside editing an edit commits.
    AccessibleText* accessibleText() override { return this; }
    std::u16string accessibleTextContent() const override;
    int32_t accessibleCaret() const override;
    bool setAccessibleCaret(int32_t index) override;
    std::pair<int32_t, int32_t> accessibleSelection() const override;
    bool setAccessibleSelection(int32_t start, int32_t end) override;
    bool replaceAccessibleText(int32_t start, int32_t end, const std::u16string& text) override;
    // Focusing the field opens its editor.
    bool grabAccessibleFocus() override;

    // A changed text was committed (the field, the new text).
    EditFinishedSignal onEditFinished;
    // Editing began or ended.
    FieldSignal onEditingChanged;

    void update() override;

protected:
    std::u16string accessibleDefaultName() const override { return placeholder_; }

private:
    void build();
    // From the keyboard the editor gets the focus ring.
    void beginEditing(bool fromKeyboard = false);
    void commit();
    // Makes the editor's text the value, telling onEditFinished when it changed.
    void takeEditedText();
    void cancel();
    void endEditing();
    // Ends editing with commit or cancel; an editor opened from the keyboard leaves the focus
    // (and its ring) on the field, where Enter edits again.
    void finishEditing(void (EditableField::*end)());
    void keepKeyboardFocus();
    void tabOut(bool forward);
    void watchPointerRest();
    bool pointerOver() const;
    void hideTooltip();
    void refreshDisplay();
    void reposition();
    float availableWidth() const;

    std::u16string placeholder_;
    ClickHandler clickHandler_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ScrollableEditBox> editor_;
    std::shared_ptr<EditBox> editBox_;
    std::shared_ptr<UIComponent> overlay_;
    std::shared_ptr<HoverFadeContainer> highlight_;
    std::u16string value_;
    // The editor was opened from the keyboard.
    bool keyboardEditing_ = false;
    // Set while the field takes the focus back from its editor.
    bool refocusing_ = false;
    base::ScopedConnection popupResized_;
    std::shared_ptr<UIComponent> tooltip_;
    uint32_t pointerMovedAt_ = 0;
};

}  // namespace cw::ui
