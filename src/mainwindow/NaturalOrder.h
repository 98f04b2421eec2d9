#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cw::mainwindow {

// A text split into runs of decimal digits and runs of other characters, prepared once so that
// sorting compares without converting text again.
struct NaturalKey {
    struct Run {
        bool digits = false;
        // Digit runs: the digits without leading zeros. Others: empty.
        std::u16string number;
        // The collation key of the lower-cased run under the program locale.
        std::u16string collation;
    };
    std::vector<Run> runs;
};

NaturalKey naturalKey(std::u16string_view text);

// Compares run by run: two digit runs by their numeric value (any length: shorter numbers
// first, then digit by digit), other pairs by the locale's collation of the lower-cased runs.
// The first unequal pair decides; a text that runs out of runs first comes first.
int naturalCompare(const NaturalKey& a, const NaturalKey& b);
int naturalCompare(std::u16string_view a, std::u16string_view b);

}  // namespace cw::mainwindow
