#pragma once

#include <cstdint>
#include <string>

#include "ui/input/KeyCodes.h"

namespace cw::ui {

struct KeyEvent;

// A keyboard shortcut: a modifier mask and a key code. It matches a key-down event with the
// same key code and exactly the same modifiers.
struct KeyCombination {
    int32_t modifiers = 0;
    int32_t keyCode = 0;

    bool matches(const KeyEvent& event) const;
    bool matches(int32_t eventModifiers, int32_t eventKeyCode) const {
        return eventModifiers == modifiers && eventKeyCode == keyCode;
    }

    // "Ctrl+Shift+S"; with the Command modifier "Ctrl+⌘S" (no "+" before the key name).
    std::u16string displayText() const;
    // The name of a key code: "Delete", "F5", "A"; "NOKEY" for codes without a name.
    static std::u16string keyName(int32_t keyCode);

    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

}  // namespace cw::ui
