/*
 * Orders names the way people read the numbers in them. naturalKey splits a text into alternating
 * digit and non-digit runs once, and naturalCompare walks two keys run by run, comparing numbers
 * by length then digits and other text by locale collation.
 */
#include "mainwindow/NaturalOrder.h"

#include <algorithm>

#include "base/ProgramLocale.h"

namespace cw::mainwindow {
namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int sign(int v) { return (v > 0) - (v < 0); }

// compare may return any negative or positive value; sign folds it to -1, 0 or 1.
int compareText(const std::u16string& a, const std::u16string& b) { return sign(a.compare(b)); }

int compareRuns(const NaturalKey::Run& a, const NaturalKey::Run& b) {
    if (a.digits && b.digits) {
        // With leading zeros gone, a longer digit string is the larger number: "10" beats "9" on
        // length alone, so "take9" sorts before "take10".
        if (a.number.size() != b.number.size()) return a.number.size() < b.number.size() ? -1 : 1;
        return compareText(a.number, b.number);
    }
    return compareText(a.collation, b.collation);
}

}  // namespace

NaturalKey naturalKey(std::u16string_view text) {
    NaturalKey key;
    size_t start = 0;
    while (start < text.size()) {
        const bool digits = isDigit(text[start]);
        size_t end = start;
        while (end < text.size() && isDigit(text[end]) == digits) ++end;
        const std::u16string_view run = text.substr(start, end - start);
        NaturalKey::Run& made = key.runs.emplace_back();
        made.digits = digits;
        if (digits) {
            // An all-zero run such as "000" has no non-zero digit, so the number is empty and
            // compares equal to "0".
            const size_t firstNonZero = std::min(run.find_first_not_of(u'0'), run.size());
            made.number = std::u16string(run.substr(firstNonZero));
        }
        made.collation = base::collationKey(base::toLowerCase(run));
        start = end;
    }
    return key;
}

int naturalCompare(const NaturalKey& a, const NaturalKey& b) {
    const size_t common = std::min(a.runs.size(), b.runs.size());
    for (size_t i = 0; i < common; ++i) {
        if (int r = compareRuns(a.runs[i], b.runs[i])) return r;
    }
    if (a.runs.size() == b.runs.size()) return 0;
    return a.runs.size() < b.runs.size() ? -1 : 1;
}

int naturalCompare(std::u16string_view a, std::u16string_view b) {
    return naturalCompare(naturalKey(a), naturalKey(b));
}

}  // namespace cw::mainwindow
