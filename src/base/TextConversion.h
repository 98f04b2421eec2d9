#pragma once

#include <string>
#include <string_view>

namespace cw::base {

// UTF-8 to UTF-16. Ill-formed sequences (stray continuation bytes, overlong forms, surrogates,
// values above U+10FFFF, truncated sequences) each become U+FFFD.
std::u16string toUtf16(std::string_view utf8);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

// True when the bytes are well-formed UTF-8 (what a JSON file can carry as text).
bool isValidUtf8(std::string_view bytes);

// Widens each byte of a narrow message to one UTF-16 unit (how exception texts reach the user).
std::u16string widenBytes(std::string_view bytes);

}  // namespace cw::base
