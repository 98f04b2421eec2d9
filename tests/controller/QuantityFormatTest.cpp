/*
 * Tests formatQuantity and sizeText, which show a number with three significant digits, an SI
 * prefix and a narrow no-break space before the unit, as in "44.1 kHz". Each case gives a value
 * and its expected UTF-8 text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/TextConversion.h"
#include "controller/QuantityFormat.h"

namespace {

using cw::controller::formatQuantity;
using cw::controller::sizeText;

// U+202F, the narrow no-break space between number and unit.
const std::string nb = "\u202F";

// milli allows the unit to move down to m, kilo allows it to move up to k; 999.6 s with kilo off
// rounds up to "1000 s", not "1.00 ks".
struct QuantityCase {
    double value;
    const char16_t* unit;
    bool milli;
    bool kilo;
    std::string expected;
};

TEST(QuantityFormat, ThreeSignificantDigitsWithPrefixes) {
    const QuantityCase cases[] = {
        {44100, u"Hz", false, true, "44.1" + nb + "kHz"},
        {22050, u"Hz", false, true, "22.1" + nb + "kHz"},
        {48000, u"Hz", false, true, "48.0" + nb + "kHz"},
        {0.25, u"s", true, false, "250" + nb + "ms"},
        {12.345, u"s", true, false, "12.3" + nb + "s"},
        {0, u"s", true, false, "0.00" + nb + "ms"},
        {1.5, u"s", true, false, "1.50" + nb + "s"},
        {999.6, u"s", true, false, "1000" + nb + "s"},
        {0.0015, u"s", true, false, "1.50" + nb + "ms"},
        {44100, u"Hz", false, false, "44100" + nb + "Hz"},
        {-2.5, u"s", true, false, "\u22122.50" + nb + "s"},
        {12.5, u"", false, false, "12.5"},
    };
    // A negative value starts with U+2212, the minus sign, not a hyphen.
    for (const QuantityCase& c : cases) {
        EXPECT_EQ(cw::base::toUtf8(formatQuantity(c.value, c.unit, c.milli, c.kilo)), c.expected)
            << c.value;
    }
}

// Sizes step by 1000: 999600 is 999.6 KB, which rounds to "1000 KB" rather than "1.00 MB", and
// 10^18 bytes and more show as "Big".
TEST(QuantityFormat, SizeTextStepsByThousands) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {999, "999" + nb + "B"},
        {1234567, "1.23" + nb + "MB"},
        {12, "12.0" + nb + "B"},
        {999600, "1000" + nb + "KB"},
        {0, "0.00" + nb + "B"},
        {1000, "1.00" + nb + "KB"},
        {998'765'000'000'000'000, "999" + nb + "PB"},
        {1'000'000'000'000'000'000, "Big"},
        {INT64_MAX, "Big"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(cw::base::toUtf8(sizeText(bytes)), expected) << bytes;
    }
}

// 0.0 / 0.0 is NaN, a value with no measure, and shows as "N/A".
TEST(QuantityFormat, ValuesWithoutAMeasureAreNotAvailable) {
    EXPECT_EQ(cw::base::toUtf8(formatQuantity(0.0 / 0.0, u"s", true, false)), "N/A");
}

}  // namespace
