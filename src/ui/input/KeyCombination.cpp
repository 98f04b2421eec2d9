/*
 * Matches key combinations against key events and turns them into display text. keyName maps whole
 * code ranges (digits, letters, numeric keypad, F1 to F24) by arithmetic and looks up the
 * remaining keys in a fixed table. displayText joins the modifier names in a fixed order and then
 * appends the key name.
 */
#include "ui/input/KeyCombination.h"

#include <array>
#include <utility>

#include "ui/core/KeyEvent.h"

namespace cw::ui {

namespace {

struct NamedKey {
    int32_t code;
    const char16_t* name;
};

// Keys outside the arithmetic ranges; searched linearly, and the first entry with a matching code
// wins.
constexpr std::array kNamedKeys{
    NamedKey{key::kBackspace, u"Backspace"},   NamedKey{key::kTab, u"Tab"},
    NamedKey{key::kEnter, u"Enter"},           NamedKey{key::kShift, u"Shift"},
    NamedKey{key::kControl, u"Control"},       NamedKey{key::kAlt, u"Alt"},
    NamedKey{key::kPause, u"Pause"},           NamedKey{key::kEscape, u"Escape"},
    NamedKey{key::kSpace, u"Space"},           NamedKey{key::kPageUp, u"Page Up"},
    NamedKey{key::kPageDown, u"Page Down"},    NamedKey{key::kEnd, u"End"},
    NamedKey{key::kHome, u"Home"},             NamedKey{key::kLeft, u"Left"},
    NamedKey{key::kUp, u"Up"},                 NamedKey{key::kRight, u"Right"},
    NamedKey{key::kDown, u"Down"},             NamedKey{key::kInsert, u"Insert"},
    NamedKey{key::kDelete, u"Delete"},         NamedKey{key::kMultiply, u"Num *"},
    NamedKey{key::kAdd, u"Num +"},             NamedKey{key::kSeparator, u"Num Separator"},
    NamedKey{key::kSubtract, u"Num -"},        NamedKey{key::kDecimal, u"Num Decimal"},
    NamedKey{key::kDivide, u"Num /"},          NamedKey{key::kLeftShift, u"LShift"},
    NamedKey{key::kRightShift, u"RShift"},     NamedKey{key::kLeftControl, u"LControl"},
    NamedKey{key::kRightControl, u"RControl"}, NamedKey{key::kPlus, u"+"},
    NamedKey{key::kComma, u","},               NamedKey{key::kMinus, u"-"},
    NamedKey{key::kPeriod, u"."},
};

// Formats with std::to_string and widens each ASCII digit to char16_t, so 12 becomes u"12".
std::u16string number(int value) {
    std::u16string text;
    for (char c : std::to_string(value)) text += char16_t(c);
    return text;
}

}  // namespace

bool KeyCombination::matches(const KeyEvent& event) const {
    // Only key-down events can match, so releasing the same keys never triggers the shortcut.
    return event.type == KeyEvent::KeyDown && matches(event.modifiers, event.keyCode);
}

std::u16string KeyCombination::keyName(int32_t code) {
    if (code >= key::k0 && code <= key::k0 + 9) return std::u16string(1, char16_t(u'0' + code - key::k0));
    if (code >= key::kA && code <= key::kA + 25) return std::u16string(1, char16_t(u'A' + code - key::kA));
    // For example, 97 is kNumpad0 + 1 and gives "Num 1".
    if (code >= key::kNumpad0 && code <= key::kNumpad0 + 9) return u"Num " + number(code - key::kNumpad0);
    // 116 is kF1 + 4 and gives "F5"; the range 112 to 135 covers F1 to F24.
    if (code >= key::kF1 && code <= key::kF1 + 23) return u"F" + number(code - key::kF1 + 1);
    for (const NamedKey& named : kNamedKeys) {
        if (named.code == code) return named.name;
    }
    return u"NOKEY";
}

std::u16string KeyCombination::displayText() const {
    // The names are always written in this order (Ctrl, Shift, Alt, Command), whatever order the
    // bits were set in.
    static constexpr std::array<std::pair<int32_t, const char16_t*>, 4> kModifierNames{{
        {modifier::kControl, u"Ctrl"},
        {modifier::kShift, u"Shift"},
        {modifier::kAlt, u"Alt"},
        {modifier::kCommand, u"\u2318"},
    }};
    std::u16string text;
    for (const auto& [bit, name] : kModifierNames) {
        if (!(modifiers & bit)) continue;
        if (!text.empty()) text += u'+';
        text += name;
    }
    // With no modifiers the text stays empty and only the key name is returned, e.g. "F5"; Ctrl
    // and Shift with key S give "Ctrl+Shift" + "+" + "S".
    if (!text.empty() && !(modifiers & modifier::kCommand)) text += u'+';
    return text + keyName(keyCode);
}

}  // namespace cw::ui
