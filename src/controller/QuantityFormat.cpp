/*
 * Writes a number with its unit to three significant digits, optionally moving to a k or m prefix.
 * sizeText scales bytes by 1000 at a time and reuses the same formatting.
 */
#include "controller/QuantityFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace cw::controller {
namespace {

constexpr char16_t kNarrowNoBreakSpace = u'\u202F';
constexpr char16_t kMinusSign = u'\u2212';

std::u16string fixedText(double value, int decimals) {
    std::array<char, 400> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::fixed, decimals);
    std::u16string text(digits.data(), result.ptr);
    // A leading ASCII hyphen becomes the U+2212 minus sign.
    if (!text.empty() && text.front() == u'-') text.front() = kMinusSign;
    return text;
}

double decimalExponent(double value) {
    return std::floor(std::log10(std::fabs(value)));
}

}  // namespace

std::u16string formatQuantity(double value, std::u16string_view unit, bool milliAllowed,
                              bool kiloAllowed) {
    std::u16string prefixedUnit(unit);
    if (!std::isfinite(value)) return u"N/A";

    // Zero counts as below 1: it gets 2 decimals and, when milli is allowed, the m prefix, as
    // "0.00 ms".
    double exponent = -100;
    if (value != 0) {
        // This rounds to three significant digits: 1234.5 has step 10 and becomes 1230. The
        // exponent is taken again because rounding can carry, as 999.6 becomes 1000 with exponent
        // 3.
        const double step = std::pow(10.0, decimalExponent(value) - 2);
        value = std::round(value / step) * step;
        exponent = decimalExponent(value);
    }
    // For example, 44100 becomes 44.1 with exponent 1, giving 1 decimal: "44.1 kHz".
    if (kiloAllowed && exponent > 2) {
        value *= 0.001;
        prefixedUnit.insert(0, 1, u'k');
        exponent -= 3;
    } else if (milliAllowed && exponent < 0) {
        value *= 1000;
        prefixedUnit.insert(0, 1, u'm');
        exponent += 3;
    }
    // Two decimals less one per place of exponent keeps three digits (1.5 gives "1.50"). From
    // exponent 2 on, no decimals are shown.
    const int decimals = exponent < 3 ? int(std::min(2.0, 2 - exponent)) : 0;

    std::u16string text = fixedText(value, decimals);
    if (!prefixedUnit.empty()) {
        text += kNarrowNoBreakSpace;
        text += prefixedUnit;
    }
    return text;
}

std::u16string sizeText(std::int64_t bytes) {
    static constexpr std::array<std::u16string_view, 6> kUnits{u"B",  u"KB", u"MB",
                                                               u"GB", u"TB", u"PB"};
    double size = double(bytes);
    size_t unit = 0;
    // For example, 1500 bytes give 1.5, shown as "1.50 KB". Negative counts never enter the loop
    // and stay in B.
    while (size >= 1000) {
        size *= 0.001;
        // Values from 1000 PB up give "Big".
        if (++unit == kUnits.size()) return u"Big";
    }
    return formatQuantity(size, kUnits[unit], false, false);
}

}  // namespace cw::controller
