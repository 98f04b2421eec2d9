#pragma once

#include <cstdint>

namespace cw::platform::gtk {

// The toolkit's key code for a GDK key value; 0 for keys the toolkit has no code for. Letters
// map to their upper-case code whatever the Shift or Caps Lock state, keypad keys to their own
// codes, so shortcuts match on the key and not on the character it types.
int32_t keyCodeFromKeyval(uint32_t keyval);

// The toolkit's modifier mask (Shift 1, Control 2, Alt 4) from a GDK modifier state.
int32_t modifiersFromState(uint32_t state);

// The mask after a key event: GDK reports the state from before the event, so a press or a
// release of a modifier key itself is folded in here.
int32_t modifiersAfterKey(uint32_t state, uint32_t keyval, bool pressed);

}  // namespace cw::platform::gtk
