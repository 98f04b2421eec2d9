#pragma once

#include <cstdint>
#include <functional>

namespace cw::platform::gtk {

// The toolkit's key code for a GDK key value; 0 for keys the toolkit has no code for. Letters
// map to their upper-case code whatever the Shift or Caps Lock state, keypad keys to their own
// codes, so shortcuts match on the key and not on the character it types.
int32_t keyCodeFromKeyval(uint32_t keyval);

// A hardware key's key value in a group of the keyboard layout (0 when it has none there).
using KeyvalInGroup = std::function<uint32_t(uint16_t hardwareKeycode, int group)>;

// The toolkit's key code for a key event. The character the active group types decides first;
// when it has no code (a Cyrillic or Greek letter), the same physical key is looked up in the
// layout's first group and then in the others, as GTK's own accelerators do, so Control+N is
// the key that types "n" in the Latin group whichever group is active.
int32_t keyCodeFromEvent(uint32_t keyval, uint16_t hardwareKeycode, int group,
                         const KeyvalInGroup& keyvalInGroup);

// The toolkit's modifier mask (Shift 1, Control 2, Alt 4) from a GDK modifier state.
int32_t modifiersFromState(uint32_t state);

// The mask after a key event: GDK reports the state from before the event, so a press or a
// release of a modifier key itself is folded in here.
int32_t modifiersAfterKey(uint32_t state, uint32_t keyval, bool pressed);

}  // namespace cw::platform::gtk
