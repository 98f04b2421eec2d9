#pragma once

#include <locale>
#include <string>
#include <string_view>

namespace cw::base {

// The locale of the program, made on first use (thread-safe) from the environment's native
// locale, falling back to en_US and then to the classic locale with a warning for each failure.
const std::locale& programLocale();

// Lower-cases text character by character with the program locale.
std::u16string toLowerCase(std::u16string_view text);

// The collation key of `text` under the program locale: comparing two keys with plain character
// comparison orders the texts as the locale collates them.
std::u16string collationKey(std::u16string_view text);

}  // namespace cw::base
