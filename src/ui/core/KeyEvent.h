#pragma once

#include <cstdint>

#include "ui/core/UIEvent.h"

namespace cw::ui {

// Modifier mask bits of key and pointer events.
enum Modifier : int32_t { kShift = 1, kControl = 2, kAlt = 4, kCommand = 8 };

// Virtual key codes (the Windows numbering) the toolkit itself reacts to.
enum KeyCode : int32_t {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeftArrow = 37,
    kKeyUpArrow = 38,
    kKeyRightArrow = 39,
    kKeyDownArrow = 40,
    kKeyDelete = 46
};

// A keyboard event; its type indexes the component's keyboard signals.
struct KeyEvent : UIEvent {
    enum Type : int32_t { ModifiersChanged = 0, KeyDown = 1, KeyUp = 2, Character = 3 };
    static constexpr int kTypeCount = 4;

    Type type = KeyDown;
    int32_t modifiers = 0;
    int32_t keyCode = 0;  // 0 for characters and modifier changes
    char16_t character = 0;
};

}  // namespace cw::ui
