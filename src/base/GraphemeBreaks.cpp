/*
 * Computes grapheme cluster boundaries of UTF-16 text by decoding code points and applying
 * utf8proc's stateful break rule to each neighbouring pair. It overrides that rule so a letter
 * that follows a virama stays in the same cluster. Each of the three lookup functions rebuilds the
 * full boundary list and binary-searches it, so every call takes time linear in the text's length.
 */
#include "base/GraphemeBreaks.h"

#include <utf8proc.h>

#include <algorithm>

namespace cw::base {
namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

char32_t characterAt(std::u16string_view text, std::size_t i, std::size_t& units) {
    const char16_t u = text[i];
    if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
        units = 2;
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
    }
    units = 1;
    // An unpaired surrogate becomes U+FFFD and takes one unit, so decoding still advances through
    // malformed text.
    return isHighSurrogate(u) || isLowSurrogate(u) ? 0xFFFD : u;
}

// Viramas that link consonants into one conjunct (Devanagari, Bengali, Gujarati, Oriya, Telugu,
// Malayalam). Unicode 15.1 keeps such a conjunct in one cluster; utf8proc's tables predate that.
bool isConjunctLinker(char32_t c) {
    return c == 0x094D || c == 0x09CD || c == 0x0ACD || c == 0x0B4D || c == 0x0C4D || c == 0x0D4D;
}

bool isLetter(char32_t c) {
    // Only category Lo counts; the Indic consonants are in it, while cased letters are not.
    return utf8proc_category(utf8proc_int32_t(c)) == UTF8PROC_CATEGORY_LO;
}

}  // namespace

std::vector<std::size_t> graphemeBoundaries(std::u16string_view text) {
    // Printable ASCII (most file names): every character stands alone.
    if (std::all_of(text.begin(), text.end(), [](char16_t u) { return u >= 0x20 && u < 0x7F; })) {
        std::vector<std::size_t> out(text.size() + 1);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
        return out;
    }
    std::vector<std::size_t> out{0};
    // utf8proc carries its state across calls so that rules spanning more than two characters
    // apply; it starts at 0 for each text.
    utf8proc_int32_t state = 0;
    char32_t previous = 0;
    bool afterLinker = false;  // the cluster so far ends in consonant + virama (+ joiners)
    for (std::size_t i = 0; i < text.size();) {
        std::size_t units = 1;
        const char32_t c = characterAt(text, i, units);
        if (i > 0) {
            bool breaks = utf8proc_grapheme_break_stateful(utf8proc_int32_t(previous),
                                                           utf8proc_int32_t(c), &state);
            // For example, with ka, virama, ssa (0915 094D 0937), utf8proc breaks before ssa, but
            // the virama has set afterLinker, so the conjunct stays one cluster.
            if (breaks && afterLinker && isLetter(c)) breaks = false;
            if (breaks) out.push_back(i);
        }
        if (isConjunctLinker(c))
            afterLinker = true;
        else if (c != 0x200D && c != 0x200C)
            afterLinker = false;
        previous = c;
        i += units;
    }
    if (!text.empty()) out.push_back(text.size());
    return out;
}

std::size_t graphemeBoundaryAtOrBefore(std::u16string_view text, std::size_t i) {
    i = std::min(i, text.size());
    const std::vector<std::size_t> all = graphemeBoundaries(text);
    // The list starts with 0 and i is at least 0, so upper_bound never returns begin and stepping
    // back is valid.
    return *(std::upper_bound(all.begin(), all.end(), i) - 1);
}

std::size_t previousGraphemeBoundary(std::u16string_view text, std::size_t i) {
    i = std::min(i, text.size());
    const std::vector<std::size_t> all = graphemeBoundaries(text);
    const auto at = std::lower_bound(all.begin(), all.end(), i);  // first boundary >= i
    // For example, with boundaries {0, 2, 3} and i = 1, lower_bound finds 2 and 0 is returned; for
    // i = 0 there is no earlier boundary.
    return at == all.begin() ? 0 : *(at - 1);
}

std::size_t nextGraphemeBoundary(std::u16string_view text, std::size_t i) {
    i = std::min(i, text.size());
    const std::vector<std::size_t> all = graphemeBoundaries(text);
    const auto after = std::upper_bound(all.begin(), all.end(), i);
    // For example, with boundaries {0, 2, 3} and i = 1, this gives 2; the end is reached only when
    // i is the length.
    return after == all.end() ? text.size() : *after;
}

}  // namespace cw::base
