#pragma once

#include <string>
#include <string_view>

namespace cw::controller {

// The part of a bank id that a text contributes: the text in compatibility decomposition
// (NFKD) reduced to the characters 0-9, A-Z and a-z, letters in lower case. "Jöhn Doe" gives
// "johndoe".
std::u16string bankIdPart(std::u16string_view text);

// The bank id that author and name give: their id parts joined by ".", each part only when
// its text is not empty. "Jöhn Doe" and "My Bank 2" give "johndoe.mybank2".
std::u16string autoBankId(std::u16string_view author, std::u16string_view name);

}  // namespace cw::controller
