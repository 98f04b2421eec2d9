#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cw::controller {

// The value rounded to three significant digits and written in fixed notation, followed by a
// narrow no-break space and the unit. Values of 1000 and above may move to the kilo prefix,
// values below 1 to the milli prefix. A negative value starts with U+2212.
// Examples: 44100 Hz (kilo) is "44.1 kHz", 0.25 s (milli) is "250 ms", 12.345 s is "12.3 s".
std::u16string formatQuantity(double value, std::u16string_view unit, bool milliAllowed,
                              bool kiloAllowed);

// A byte count in B, KB, MB, GB, TB or PB (steps of 1000), or "Big" beyond that.
std::u16string sizeText(std::int64_t bytes);

}  // namespace cw::controller
