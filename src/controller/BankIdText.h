#pragma once

#include <string>
#include <string_view>

namespace cw::controller {

// The part of a bank id that a text contributes: the text in compatibility decomposition
// (NFKD) reduced to the characters 0-9, A-Z and a-z, letters in lower case. "Jöhn Doe" gives
// "johndoe".
std::u16string bankIdPart(std::u16string_view text);

}  // namespace cw::controller
