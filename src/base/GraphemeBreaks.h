#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace cw::base {

// Boundaries between user-perceived characters (extended grapheme clusters) of UTF-16 text: a
// base letter with its marks, a surrogate pair, an emoji sequence joined by ZWJ, and an Indic
// conjunct (consonants linked by a virama). A caret stops only at these, and Backspace and
// Delete remove the text between two neighbouring ones.
//
// Offsets count UTF-16 units, ascending, from 0 to the text's length inclusive (just 0 for an
// empty text).
std::vector<std::size_t> graphemeBoundaries(std::u16string_view text);

// The boundary before i (0 at the start) and after i (the length at the end); i is first moved
// to the boundary at or before it.
std::size_t previousGraphemeBoundary(std::u16string_view text, std::size_t i);
std::size_t nextGraphemeBoundary(std::u16string_view text, std::size_t i);
// The boundary at or before i (i clamped to the text).
std::size_t graphemeBoundaryAtOrBefore(std::u16string_view text, std::size_t i);

}  // namespace cw::base
