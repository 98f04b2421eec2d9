/*
 * Holds a UTF-16 text with a caret and a selection [selectionStart_, selectionEnd_), kept on
 * grapheme boundaries through snapToStop. Edits replace the selection and collapse it after the
 * change, and mutators report whether anything changed. Typed units pass through takeCharacter,
 * which pairs surrogate halves across calls, and wordBoundary treats only ASCII letters and digits
 * as word characters.
 */
#include "ui/widgets/TextEditState.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/GraphemeBreaks.h"

namespace cw::ui {

namespace {

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool isWordCharacter(char16_t u) {
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

}  // namespace

std::u16string TextEditState::selectedText() const {
    return text_.substr(selectionStart_, selectionEnd_ - selectionStart_);
}

int32_t TextEditState::snapToStop(int32_t i) const {
    // Clamps to [0, length] first, then falls back to the grapheme boundary at or before the
    // index.
    return int32_t(base::graphemeBoundaryAtOrBefore(text_, size_t(std::clamp(i, 0, length()))));
}

int32_t TextEditState::previousStop(int32_t i) const {
    return int32_t(base::previousGraphemeBoundary(text_, size_t(snapToStop(i))));
}

int32_t TextEditState::nextStop(int32_t i) const {
    return int32_t(base::nextGraphemeBoundary(text_, size_t(snapToStop(i))));
}

bool TextEditState::moveCaret(int32_t p, bool extend) {
    p = snapToStop(p);
    // The return compares the whole state, so a call that moves nothing reports false.
    const auto before = std::tuple(caret_, selectionStart_, selectionEnd_);
    const int32_t oldCaret = caret_;
    caret_ = p;
    if (!extend) {
        selectionStart_ = selectionEnd_ = p;
    } else if (!hasSelection()) {
        // With no selection, both ends sit on the caret, so the side the new point falls on moves.
        if (p < selectionStart_)
            selectionStart_ = p;
        else
            selectionEnd_ = p;
    } else {
        // The end at the old caret moves and the other stays as anchor: selection [2,5] with caret
        // 5, extended to 1, gives start 2 and end 1, swapped to [1,2].
        if (oldCaret == selectionStart_)
            selectionStart_ = p;
        else
            selectionEnd_ = p;
        if (selectionStart_ > selectionEnd_) std::swap(selectionStart_, selectionEnd_);
    }
    return before != std::tuple(caret_, selectionStart_, selectionEnd_);
}

void TextEditState::selectAll() {
    selectionStart_ = 0;
    selectionEnd_ = caret_ = length();
}

void TextEditState::collapseToEnd() {
    caret_ = selectionStart_ = selectionEnd_ = length();
}

std::u16string TextEditState::filterInserted(std::u16string_view s, bool multiLine) {
    std::u16string out;
    out.reserve(s.size());
    for (char16_t u : s) {
        // Single-line "a\r\nb" becomes "a b"; multi-line keeps "a\nb".
        if (u == u'\r' || u == u'\t') continue;
        out.push_back(!multiLine && u == u'\n' ? u' ' : u);
    }
    return out;
}

bool TextEditState::insert(std::u16string_view s) {
    const std::u16string inserted = filterInserted(s, multiLine_);
    const std::u16string before = text_;
    text_.replace(selectionStart_, selectionEnd_ - selectionStart_, inserted);
    caret_ = selectionStart_ = selectionEnd_ =
        selectionStart_ + static_cast<int32_t>(inserted.size());
    // Inserting nothing over an empty selection reports false.
    return text_ != before;
}

bool TextEditState::setText(std::u16string_view t) {
    if (t == text_) return false;
    text_ = t;
    collapseToEnd();
    return true;
}

bool TextEditState::isTypedText(char16_t unit) {
    // Control units and 127 to 159 are rejected; surrogates are above 160 and pass.
    return (unit >= 32 && unit <= 126) || unit >= 160;
}

std::u16string TextEditState::takeCharacter(char16_t unit) {
    if (!isTypedText(unit)) return {};
    // A rejected unit returns before this point and keeps any pending high surrogate; any other
    // unit clears it, so a low surrogate pairs only with the unit just before.
    const char16_t high = std::exchange(pendingHigh_, 0);
    if (isHighSurrogate(unit)) {
        pendingHigh_ = unit;
        return {};
    }
    if (isLowSurrogate(unit)) {
        if (high == 0) return {};
        return {high, unit};
    }
    return {unit};
}

// direction is +1 or -1. In "foo  bar" from 3 forward, the spaces are skipped to 5 and the word to
// 8; backward from 8, the word is skipped to 5.
int32_t TextEditState::wordBoundary(int32_t i, int direction) const {
    const int32_t n = length();
    i = std::clamp(i, 0, n);
    // The unit in the direction of travel from i, or none at the ends.
    auto unitAhead = [&](int32_t at, char16_t& u) {
        const int32_t k = direction < 0 ? at - 1 : at;
        if (k < 0 || k >= n) return false;
        u = text_[k];
        return true;
    };
    auto skip = [&](bool word) {
        char16_t u = 0;
        while (unitAhead(i, u) && isWordCharacter(u) == word) i += direction;
    };
    char16_t first = 0;
    if (!unitAhead(i, first)) return i;
    if (!isWordCharacter(first)) skip(false);
    skip(true);
    return std::min(i, n);
}

}  // namespace cw::ui
