#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cw::ui {

// The editing state of a text box without any drawing: the UTF-16 text, the caret and the
// selection [selectionStart, selectionEnd). Indexes count UTF-16 units, in logical order, but a
// caret stops only between user-perceived characters (base::graphemeBoundaries): a surrogate
// pair, a letter with its marks, a conjunct or an emoji sequence is one step for the arrow keys
// and is deleted whole.
class TextEditState {
public:
    const std::u16string& text() const { return text_; }
    int32_t length() const { return static_cast<int32_t>(text_.size()); }
    int32_t caret() const { return caret_; }
    int32_t selectionStart() const { return selectionStart_; }
    int32_t selectionEnd() const { return selectionEnd_; }
    bool hasSelection() const { return selectionStart_ != selectionEnd_; }
    std::u16string selectedText() const;

    // Places the caret at p (clamped to the text, moved to the start of a character it splits).
    // Without extend the selection collapses to it; with extend the selection end at which the
    // caret stood follows it. Returns whether the caret or the selection changed.
    bool moveCaret(int32_t p, bool extend);
    // Selects everything with the caret at the end.
    void selectAll();
    // Caret and selection at the end of the text.
    void collapseToEnd();

    // Replaces the selection with s as typed or pasted text (see filterInserted); the caret ends
    // after the inserted text. Returns whether the text changed.
    bool insert(std::u16string_view s);
    // Replaces the whole text as given; caret and selection go to the end. Returns whether the
    // text changed (an equal text leaves the caret where it was).
    bool setText(std::u16string_view t);

    // Whether a typed UTF-16 unit is text: 32-126 and 160 and above; control characters and
    // 127-159 are not.
    static bool isTypedText(char16_t unit);
    // What a typed unit adds to the text. A high surrogate is held back until its low half
    // arrives, so the text never holds half a pair; a half without its partner is dropped.
    std::u16string takeCharacter(char16_t unit);
    // Forgets a held-back high surrogate (the caret moved or the box lost the focus).
    void dropPendingSurrogate() { pendingHigh_ = 0; }

    // Text as it enters the box: carriage returns and tabs are removed; in a single-line box each
    // line feed becomes a space, so pasted lines stay on one line.
    static std::u16string filterInserted(std::u16string_view s, bool multiLine);
    void setMultiLine(bool multiLine) { multiLine_ = multiLine; }
    bool multiLine() const { return multiLine_; }

    // The caret stop one character before or after i.
    int32_t previousStop(int32_t i) const;
    int32_t nextStop(int32_t i) const;
    // i clamped to the text and moved to the start of the character it would split.
    int32_t snapToStop(int32_t i) const;
    // Where Ctrl+Left (direction -1) or Ctrl+Right (+1) from i ends. Word characters are ASCII
    // letters and digits; every other unit separates words.
    int32_t wordBoundary(int32_t i, int direction) const;

private:
    std::u16string text_;
    int32_t caret_ = 0;
    int32_t selectionStart_ = 0;
    int32_t selectionEnd_ = 0;
    bool multiLine_ = true;
    char16_t pendingHigh_ = 0;
};

}  // namespace cw::ui
