#pragma once

#include <string>
#include <string_view>

namespace cw::model {

// Why a folder typed for items cannot be used, in words for the person typing it; empty when
// it can. A folder must stay inside the bank: no ".." or "." element, no leading "/" (or "\",
// which separates folders as well), no empty element between two separators. An empty text
// (the top of the type's folder) and one trailing separator are fine.
std::u16string folderRefusal(std::u16string_view folder);

}  // namespace cw::model
