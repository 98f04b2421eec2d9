#pragma once

#include <cstdint>
#include <string>

namespace cw::ui {

// The text of a text component as an assistive tool reads and edits it. Indexes count UTF-16
// units. Editing inserts and deletes as typing would: the component's filters, undo steps and
// change signals apply.
class AccessibleText {
public:
    virtual ~AccessibleText() = default;

    virtual std::u16string accessibleTextContent() const = 0;
    virtual int32_t accessibleCaret() const = 0;
    virtual bool setAccessibleCaret(int32_t index) = 0;
    // [start, end) of the selection; start == end when nothing is selected.
    virtual std::pair<int32_t, int32_t> accessibleSelection() const = 0;
    virtual bool setAccessibleSelection(int32_t start, int32_t end) = 0;
    // Replaces [start, end) with `text` (an empty range inserts, an empty text deletes).
    virtual bool replaceAccessibleText(int32_t start, int32_t end, const std::u16string& text) = 0;
};

}  // namespace cw::ui
