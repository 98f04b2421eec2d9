#pragma once

#include <locale>
#include <string>
#include <string_view>

namespace cw::base {

// The locale of the program, made on first use (thread-safe) from the environment's native
// locale, falling back to en_US and then to the classic locale with a warning for each failure.
// An environment with no locale set (C or POSIX, ASCII only) quietly gets en_US.UTF-8 or
// C.UTF-8, so that lower-casing and collation know every script.
const std::locale& programLocale();

// Lower-cases text character by character with the program locale.
std::u16string toLowerCase(std::u16string_view text);

// The collation key of `text` under the program locale: comparing two keys with plain character
// comparison orders the texts as the locale collates them.
std::u16string collationKey(std::u16string_view text);

}  // namespace cw::base
