#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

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
