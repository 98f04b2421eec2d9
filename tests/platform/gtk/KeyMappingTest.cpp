#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/gtk/KeyMapping.h"
#include "ui/input/KeyCodes.h"

using namespace cw::platform::gtk;
namespace key = cw::ui::key;
namespace modifier = cw::ui::modifier;

TEST(KeyMapping, GdkKeyValuesGiveTheToolkitsKeyCodes) {
    struct Case {
        guint keyval;
        int32_t code;
    };
    const Case cases[] = {
        // Letters by key, whatever the case they type.
        {GDK_KEY_a, key::letter('A')}, {GDK_KEY_A, key::letter('A')}, {GDK_KEY_z, key::letter('Z')},
        {GDK_KEY_Z, key::letter('Z')},
        // Digits, also shifted on a US layout; the keypad has its own codes.
        {GDK_KEY_0, key::digit(0)}, {GDK_KEY_9, key::digit(9)}, {GDK_KEY_exclam, key::digit(1)},
        {GDK_KEY_parenright, key::digit(0)}, {GDK_KEY_KP_0, key::kNumpad0},
        {GDK_KEY_KP_9, key::kNumpad0 + 9},
        // Function keys to F24.
        {GDK_KEY_F1, key::function(1)}, {GDK_KEY_F12, key::function(12)},
        {GDK_KEY_F24, key::function(24)},
        // Editing and navigation, main block and keypad without Num Lock alike.
        {GDK_KEY_BackSpace, key::kBackspace}, {GDK_KEY_Tab, key::kTab},
        {GDK_KEY_ISO_Left_Tab, key::kTab}, {GDK_KEY_Return, key::kEnter},
        {GDK_KEY_KP_Enter, key::kEnter}, {GDK_KEY_Escape, key::kEscape},
        {GDK_KEY_space, key::kSpace}, {GDK_KEY_Delete, key::kDelete},
        {GDK_KEY_KP_Delete, key::kDelete}, {GDK_KEY_Insert, key::kInsert},
        {GDK_KEY_Home, key::kHome}, {GDK_KEY_End, key::kEnd}, {GDK_KEY_Page_Up, key::kPageUp},
        {GDK_KEY_Page_Down, key::kPageDown}, {GDK_KEY_Left, key::kLeft}, {GDK_KEY_Up, key::kUp},
        {GDK_KEY_Right, key::kRight}, {GDK_KEY_Down, key::kDown}, {GDK_KEY_KP_Left, key::kLeft},
        {GDK_KEY_KP_Page_Down, key::kPageDown}, {GDK_KEY_Pause, key::kPause},
        // Keypad operators.
        {GDK_KEY_KP_Multiply, key::kMultiply}, {GDK_KEY_KP_Add, key::kAdd},
        {GDK_KEY_KP_Subtract, key::kSubtract}, {GDK_KEY_KP_Decimal, key::kDecimal},
        {GDK_KEY_KP_Divide, key::kDivide},
        // Punctuation keys with names of their own, shifted or not.
        {GDK_KEY_plus, key::kPlus}, {GDK_KEY_equal, key::kPlus}, {GDK_KEY_minus, key::kMinus},
        {GDK_KEY_underscore, key::kMinus}, {GDK_KEY_comma, key::kComma},
        {GDK_KEY_period, key::kPeriod},
        // Modifier keys.
        {GDK_KEY_Shift_L, key::kShift}, {GDK_KEY_Shift_R, key::kShift},
        {GDK_KEY_Control_L, key::kControl}, {GDK_KEY_Control_R, key::kControl},
        {GDK_KEY_Alt_L, key::kAlt}, {GDK_KEY_ISO_Level3_Shift, key::kAlt},
        // Keys without a code: dead keys, characters beyond ASCII, media keys.
        {GDK_KEY_dead_acute, 0}, {GDK_KEY_eacute, 0}, {GDK_KEY_udiaeresis, 0},
        {GDK_KEY_AudioPlay, 0}, {GDK_KEY_VoidSymbol, 0}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyCodeFromKeyval(c.keyval), c.code) << gdk_keyval_name(c.keyval);
}

TEST(KeyMapping, ModifiersFollowTheStateAndTheModifierKeyItself) {
    EXPECT_EQ(modifiersFromState(0), 0);
    EXPECT_EQ(modifiersFromState(GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK),
              modifier::kShift | modifier::kControl | modifier::kAlt);
    // Caps Lock, Num Lock and mouse buttons are no modifiers of the toolkit.
    EXPECT_EQ(modifiersFromState(GDK_LOCK_MASK | GDK_MOD2_MASK | GDK_BUTTON1_MASK), 0);

    struct Case {
        guint state;
        guint keyval;
        bool pressed;
        int32_t mask;
    };
    const Case cases[] = {
        // GDK gives the state before the event: pressing Control reports it without Control.
        {0, GDK_KEY_Control_L, true, modifier::kControl},
        {GDK_CONTROL_MASK, GDK_KEY_Control_R, false, 0},
        {GDK_SHIFT_MASK, GDK_KEY_Control_L, true, modifier::kShift | modifier::kControl},
        {GDK_CONTROL_MASK | GDK_SHIFT_MASK, GDK_KEY_Shift_L, false, modifier::kControl},
        {0, GDK_KEY_Alt_L, true, modifier::kAlt},
        {GDK_MOD1_MASK, GDK_KEY_Alt_R, false, 0},
        // Other keys leave the state as it is.
        {GDK_CONTROL_MASK, GDK_KEY_a, true, modifier::kControl},
        {GDK_CONTROL_MASK, GDK_KEY_a, false, modifier::kControl},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modifiersAfterKey(c.state, c.keyval, c.pressed), c.mask)
            << gdk_keyval_name(c.keyval) << " pressed " << c.pressed;
}

// A keyboard layout as X gives it: for each hardware key, its key value in each group (at the
// base level); a group beyond the layout wraps round as XKB does.
struct FakeLayout {
    std::map<uint16_t, std::vector<guint>> keys;

    KeyvalInGroup lookup() const {
        return [this](uint16_t keycode, int group) -> uint32_t {
            const auto found = keys.find(keycode);
            if (found == keys.end()) return 0;
            return found->second[size_t(group) % found->second.size()];
        };
    }
};

TEST(KeyMapping, KeysOfANonLatinGroupTakeTheirCodeFromTheLatinGroup) {
    // Evdev key codes: 38 A, 57 N, 39 S, 54 C, 55 V, 53 X, 52 Z, 60 period, 61 slash, 49 grave,
    // 10 the digit 1, 119 Delete, 172 a media key.
    const FakeLayout usRuGr{{
        {38, {GDK_KEY_a, GDK_KEY_Cyrillic_ef, GDK_KEY_Greek_alpha}},
        {57, {GDK_KEY_n, GDK_KEY_Cyrillic_te, GDK_KEY_Greek_nu}},
        {39, {GDK_KEY_s, GDK_KEY_Cyrillic_yeru, GDK_KEY_Greek_sigma}},
        {54, {GDK_KEY_c, GDK_KEY_Cyrillic_es, GDK_KEY_Greek_psi}},
        {55, {GDK_KEY_v, GDK_KEY_Cyrillic_em, GDK_KEY_Greek_omega}},
        {53, {GDK_KEY_x, GDK_KEY_Cyrillic_che, GDK_KEY_Greek_chi}},
        {52, {GDK_KEY_z, GDK_KEY_Cyrillic_ya, GDK_KEY_Greek_zeta}},
        {60, {GDK_KEY_period, GDK_KEY_Cyrillic_yu, GDK_KEY_period}},
        {61, {GDK_KEY_slash, GDK_KEY_period, GDK_KEY_slash}},
        {49, {GDK_KEY_grave, GDK_KEY_Cyrillic_io, GDK_KEY_grave}},
        {10, {GDK_KEY_1, GDK_KEY_1, GDK_KEY_1}},
        {119, {GDK_KEY_Delete}},
        {172, {GDK_KEY_AudioPlay}},
    }};
    // A layout whose first group is Cyrillic: the Latin letter is found in the second.
    const FakeLayout ruUs{{
        {57, {GDK_KEY_Cyrillic_te, GDK_KEY_n}},
        {49, {GDK_KEY_Cyrillic_io, GDK_KEY_grave}},
    }};
    struct Case {
        const FakeLayout& layout;
        uint16_t keycode;
        int group;
        guint keyval;
        int32_t code;
    };
    const Case cases[] = {
        // The Latin group itself.
        {usRuGr, 57, 0, GDK_KEY_n, key::letter('N')},
        {usRuGr, 57, 0, GDK_KEY_N, key::letter('N')},
        // Russian active: the letters of the menu's and the text fields' shortcuts.
        {usRuGr, 57, 1, GDK_KEY_Cyrillic_te, key::letter('N')},
        {usRuGr, 38, 1, GDK_KEY_Cyrillic_ef, key::letter('A')},
        {usRuGr, 39, 1, GDK_KEY_Cyrillic_YERU, key::letter('S')},  // with Shift
        {usRuGr, 54, 1, GDK_KEY_Cyrillic_es, key::letter('C')},
        {usRuGr, 55, 1, GDK_KEY_Cyrillic_em, key::letter('V')},
        {usRuGr, 53, 1, GDK_KEY_Cyrillic_che, key::letter('X')},
        {usRuGr, 52, 1, GDK_KEY_Cyrillic_ya, key::letter('Z')},
        // Greek active, as the third group.
        {usRuGr, 57, 2, GDK_KEY_Greek_nu, key::letter('N')},
        {usRuGr, 38, 2, GDK_KEY_Greek_ALPHA, key::letter('A')},
        // A character with a code of its own keeps it: the key that types "." in Russian is
        // the period, and the Russian letter on the Latin period key is the period too.
        {usRuGr, 61, 1, GDK_KEY_period, key::kPeriod},
        {usRuGr, 60, 1, GDK_KEY_Cyrillic_yu, key::kPeriod},
        {usRuGr, 10, 1, GDK_KEY_1, key::digit(1)},
        {usRuGr, 119, 1, GDK_KEY_Delete, key::kDelete},
        // Keys without a code in any group stay 0.
        {usRuGr, 49, 1, GDK_KEY_Cyrillic_io, 0},
        {usRuGr, 172, 1, GDK_KEY_AudioPlay, 0},
        {usRuGr, 200, 1, GDK_KEY_VoidSymbol, 0},
        // Cyrillic first.
        {ruUs, 57, 0, GDK_KEY_Cyrillic_te, key::letter('N')},
        {ruUs, 57, 1, GDK_KEY_n, key::letter('N')},
        {ruUs, 49, 0, GDK_KEY_Cyrillic_io, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyCodeFromEvent(c.keyval, c.keycode, c.group, c.layout.lookup()), c.code)
            << "key " << c.keycode << " group " << c.group << " " << gdk_keyval_name(c.keyval);
}
