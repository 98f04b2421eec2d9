/*
 * Translates GDK key values and modifier states into the toolkit's key codes and modifier mask.
 * keyCodeFromKeyval checks, in order, the ranges for letters, digits, keypad digits and F1 to F24,
 * then the US shifted digits, then kKeyTable. keyCodeFromEvent falls back to the same hardware key
 * in the layout's other groups through a lookup the caller supplies. modifiersAfterKey builds on
 * modifiersFromState and folds in the modifier key that is being pressed or released.
 */
#include "platform/gtk/KeyMapping.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <utility>

#include "ui/input/KeyCodes.h"

namespace cw::platform::gtk {
namespace {

namespace key = ui::key;

// Keys whose code is not a letter, digit or function key.
constexpr std::pair<uint32_t, int32_t> kKeyTable[] = {
    {GDK_KEY_space, key::kSpace},
    {GDK_KEY_plus, key::kPlus},
    {GDK_KEY_comma, key::kComma},
    {GDK_KEY_minus, key::kMinus},
    {GDK_KEY_period, key::kPeriod},
    {GDK_KEY_equal, key::kPlus},  // the key that types "=" and, shifted, "+"
    {GDK_KEY_less, key::kComma},
    {GDK_KEY_greater, key::kPeriod},
    {GDK_KEY_underscore, key::kMinus},
    {GDK_KEY_ISO_Left_Tab, key::kTab},
    {GDK_KEY_BackSpace, key::kBackspace},
    {GDK_KEY_Tab, key::kTab},
    {GDK_KEY_Return, key::kEnter},
    {GDK_KEY_Pause, key::kPause},
    {GDK_KEY_Escape, key::kEscape},
    {GDK_KEY_Home, key::kHome},
    {GDK_KEY_Left, key::kLeft},
    {GDK_KEY_Up, key::kUp},
    {GDK_KEY_Right, key::kRight},
    {GDK_KEY_Down, key::kDown},
    {GDK_KEY_Page_Up, key::kPageUp},
    {GDK_KEY_Page_Down, key::kPageDown},
    {GDK_KEY_End, key::kEnd},
    {GDK_KEY_Insert, key::kInsert},
    {GDK_KEY_KP_Enter, key::kEnter},
    {GDK_KEY_KP_Home, key::kHome},
    {GDK_KEY_KP_Left, key::kLeft},
    {GDK_KEY_KP_Up, key::kUp},
    {GDK_KEY_KP_Right, key::kRight},
    {GDK_KEY_KP_Down, key::kDown},
    {GDK_KEY_KP_Page_Up, key::kPageUp},
    {GDK_KEY_KP_Page_Down, key::kPageDown},
    {GDK_KEY_KP_End, key::kEnd},
    {GDK_KEY_KP_Insert, key::kInsert},
    {GDK_KEY_KP_Delete, key::kDelete},
    {GDK_KEY_KP_Multiply, key::kMultiply},
    {GDK_KEY_KP_Add, key::kAdd},
    {GDK_KEY_KP_Separator, key::kSeparator},
    {GDK_KEY_KP_Subtract, key::kSubtract},
    {GDK_KEY_KP_Decimal, key::kDecimal},
    {GDK_KEY_KP_Divide, key::kDivide},
    {GDK_KEY_Shift_L, key::kShift},
    {GDK_KEY_Shift_R, key::kShift},
    {GDK_KEY_Control_L, key::kControl},
    {GDK_KEY_Control_R, key::kControl},
    {GDK_KEY_Alt_L, key::kAlt},
    {GDK_KEY_Alt_R, key::kAlt},
    {GDK_KEY_ISO_Level3_Shift, key::kAlt},  // AltGr
    {GDK_KEY_Meta_L, key::kAlt},
    {GDK_KEY_Meta_R, key::kAlt},
    {GDK_KEY_Delete, key::kDelete},
    {GDK_KEY_KP_Begin, key::kClear},
};

}  // namespace

int32_t keyCodeFromKeyval(uint32_t keyval) {
    // Both cases give the same code: GDK_KEY_c and GDK_KEY_C both yield key::kA + 2. The
    // arithmetic relies on GDK numbering each of these ranges contiguously.
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return key::kA + int32_t(keyval - GDK_KEY_a);
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return key::kA + int32_t(keyval - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return key::k0 + int32_t(keyval - GDK_KEY_0);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return key::kNumpad0 + int32_t(keyval - GDK_KEY_KP_0);
    // Offset from F1, so GDK_KEY_F5 gives key::kF1 + 4.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return key::kF1 + int32_t(keyval - GDK_KEY_F1);
    // Shifted digits on a US layout still name their digit key.
    static constexpr std::pair<uint32_t, int32_t> kShiftedDigits[] = {
        {GDK_KEY_parenright, 0}, {GDK_KEY_exclam, 1}, {GDK_KEY_at, 2},
        {GDK_KEY_numbersign, 3}, {GDK_KEY_dollar, 4}, {GDK_KEY_percent, 5},
        {GDK_KEY_asciicircum, 6}, {GDK_KEY_ampersand, 7}, {GDK_KEY_asterisk, 8},
        {GDK_KEY_parenleft, 9}};
    // Shift+1 on a US layout reports GDK_KEY_exclam, which maps to key::digit(1), so a shortcut on
    // the 1 key still matches while Shift is held.
    for (const auto& [shifted, digit] : kShiftedDigits)
        if (keyval == shifted) return key::digit(digit);
    // A linear search in which the first match wins; several key values share a code, for example
    // equal and plus both give kPlus.
    for (const auto& [value, code] : kKeyTable)
        if (keyval == value) return code;
    // A result of 0 tells keyCodeFromEvent to try other groups, and tells its caller that the key
    // has no code.
    return 0;
}

int32_t keyCodeFromEvent(uint32_t keyval, uint16_t hardwareKeycode, int group,
                         const KeyvalInGroup& keyvalInGroup) {
    // The active group's key value decides first, so the other groups are only consulted for keys
    // without a code, such as non-Latin letters.
    if (const int32_t code = keyCodeFromKeyval(keyval); code != 0) return code;
    constexpr int kMaxGroups = 4;  // XKB layouts have at most four groups
    // Groups are tried in ascending order and the active one is skipped, so with group 2 active
    // the order is 0, 1, 3. The first nonzero code wins. A group where the key has nothing yields
    // key value 0, which keyCodeFromKeyval maps to 0, so that group is passed over.
    for (int other = 0; other < kMaxGroups; ++other) {
        if (other == group) continue;
        if (const int32_t code = keyCodeFromKeyval(keyvalInGroup(hardwareKeycode, other)); code != 0)
            return code;
    }
    return 0;
}

int32_t modifiersFromState(uint32_t state) {
    int32_t mask = 0;
    if (state & GDK_SHIFT_MASK) mask |= ui::modifier::kShift;
    if (state & GDK_CONTROL_MASK) mask |= ui::modifier::kControl;
    // GDK_MOD1_MASK is read as Alt; other modifier bits such as Caps Lock or Super are dropped
    // from the mask.
    if (state & GDK_MOD1_MASK) mask |= ui::modifier::kAlt;
    return mask;
}

int32_t modifiersAfterKey(uint32_t state, uint32_t keyval, bool pressed) {
    int32_t mask = modifiersFromState(state);
    int32_t bit = 0;
    // Example: pressing Left Shift with an empty state returns kShift, and releasing Control while
    // the state still has Control clears that bit. Any other key, including ISO_Level3_Shift,
    // returns the state's mask unchanged.
    switch (keyval) {
        case GDK_KEY_Shift_L:
        case GDK_KEY_Shift_R: bit = ui::modifier::kShift; break;
        case GDK_KEY_Control_L:
        case GDK_KEY_Control_R: bit = ui::modifier::kControl; break;
        case GDK_KEY_Alt_L:
        case GDK_KEY_Alt_R:
        case GDK_KEY_Meta_L:
        case GDK_KEY_Meta_R: bit = ui::modifier::kAlt; break;
        default: return mask;
    }
    return pressed ? (mask | bit) : (mask & ~bit);
}

}  // namespace cw::platform::gtk
