#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "ui/core/UIComponent.h"
#include "ui/input/DragHandler.h"
#include "ui/widgets/TextEditState.h"

namespace cw::ui {

class Label;
class Scroller;

// Editable text over an inner label: caret, selection, keyboard and mouse editing, the
// clipboard, a caret that blinks only while the box and its window have the focus, and a
// scroller in which the caret is kept in view.
//
// While an editable box has the focus it takes every key down but Tab, so menu shortcuts do
// not see them; Tab emits onTab and is left to the host, which moves the focus on.
class EditBox : public UIComponent, public AccessibleText {
public:
    using BoxSignal = base::Signal<EditBox&>;

    // Distance the caret keeps from the edges of a horizontal scroller.
    static constexpr float kCaretViewMargin = 10;
    // A full blink period: shown for the first half, hidden for the second.
    static constexpr uint32_t kBlinkPeriod = 1000;
    static constexpr float kCaretWidth = 1;

    static std::shared_ptr<EditBox> create();
    EditBox();
    ~EditBox() override;

    void paint(graphics::Canvas& canvas) override;
    void update() override;
    void propertiesChanged(const Keys& keys) override;

    const std::u16string& text() const { return state_.text(); }
    // Replaces the text as given (nothing is filtered); caret and selection go to the end.
    void setText(const std::u16string& text);
    bool editable() const { return editable_; }
    void setEditable(bool editable);
    bool multiLine() const { return state_.multiLine(); }
    // Enter inserts a line feed instead of emitting onEnter.
    void setMultiLine(bool multiLine);
    int32_t minLines() const { return minLines_; }
    void setMinLines(int32_t lines);
    int32_t minChars() const { return minChars_; }
    void setMinChars(int32_t chars);
    void selectAll();
    // The scroller in which the caret is brought into view.
    void setScroller(const std::shared_ptr<Scroller>& scroller);

    int32_t caret() const { return state_.caret(); }
    int32_t selectionStart() const { return state_.selectionStart(); }
    int32_t selectionEnd() const { return state_.selectionEnd(); }
    bool focused() const { return focused_; }
    bool caretVisible() const;
    const std::shared_ptr<Label>& label() const { return label_; }

    // The caret's position in the label (left end of the caret line, top of its text line).
    graphics::Point caretPoint() const;
    // The caret line in window units while the box has the focus.
    std::optional<graphics::Rect> textInputCaret() const override;

    // The text as an assistive tool reads and edits it; edits go through the typing path.
    AccessibleText* accessibleText() override { return this; }
    std::u16string accessibleTextContent() const override;
    int32_t accessibleCaret() const override;
    bool setAccessibleCaret(int32_t index) override;
    std::pair<int32_t, int32_t> accessibleSelection() const override;
    bool setAccessibleSelection(int32_t start, int32_t end) override;
    bool replaceAccessibleText(int32_t start, int32_t end, const std::u16string& text) override;

    BoxSignal onTextChanged;
    // The caret or the selection moved.
    BoxSignal onCaretMoved;
    BoxSignal onEnter;
    BoxSignal onEscape;
    BoxSignal onTab;

private:
    struct Line {
        int32_t start = 0;
        int32_t length = 0;
    };

    void build();
    // The label never wraps, so its visual lines are the text's lines between line feeds.
    std::vector<Line> lines() const;
    size_t lineOf(const std::vector<Line>& lines, int32_t index) const;
    float lineAdvance() const;
    graphics::Point pointOf(int32_t index) const;
    int32_t indexAt(graphics::Point p) const;
    int32_t indexAtPointer(const MouseEvent& event) const;

    bool moveCaret(int32_t position, bool extend);
    void insert(std::u16string_view s, bool typed = false);
    void textChanged();
    // Tells assistive tools when the caret or the selection moved since the last time.
    void announceCaret();
    void restartBlink();
    void requestCaretIntoView();
    void bringCaretIntoView();
    void updateMinimumSize();
    void applyEditable();

    void keyDown(KeyEvent& event);
    void arrowKey(int32_t key, bool shift, bool ctrl);
    void controlShortcut(int32_t key);
    // The box's own undo and redo of its text (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y): each edit is a
    // step, except that a run of typed characters is one.
    struct TextState {
        std::u16string text;
        int32_t selectionStart, selectionEnd;
    };
    static constexpr size_t kMaxTextStates = 100;
    TextState currentTextState() const;
    void stepText(std::vector<TextState>& from, std::vector<TextState>& to);
    void characterTyped(KeyEvent& event);
    void focusGained(FocusEvent& event);
    void focusLost(FocusEvent& event);
    void attachedToHost(const std::shared_ptr<UI>& host);
    void detachingFromHost();
    uint32_t now() const;

    TextEditState state_;
    std::array<int32_t, 3> announcedCaret_{0, 0, 0};
    std::vector<TextState> undoStates_;
    std::vector<TextState> redoStates_;
    bool typingRun_ = false;
    int32_t minLines_ = 1;
    int32_t minChars_ = 1;
    bool editable_ = true;
    uint32_t lastTick_ = 0;
    uint32_t blinkTime_ = 0;
    bool focused_ = false;
    bool windowFocused_ = true;
    bool caretShown_ = false;
    std::weak_ptr<Scroller> scroller_;
    DragHandler dragHandler_;
    std::shared_ptr<Label> label_;
    // Stands for "bring the caret into view" among the invalidated keys.
    char scrollerKeyAnchor_ = 0;
    PropertyKey scrollerKey() const { return &scrollerKeyAnchor_; }
    char sizeKeyAnchor_ = 0;
    PropertyKey sizeKey() const { return &sizeKeyAnchor_; }
    char editableKeyAnchor_ = 0;
    PropertyKey editableKey() const { return &editableKeyAnchor_; }
    base::ScopedConnection scrollerResized_;
    base::ScopedConnection windowFocusGained_;
    base::ScopedConnection windowFocusLost_;
};

}  // namespace cw::ui
