/*
 * Converts between UTF-8 and UTF-16, with decodeOne and appendUtf8 as the one-code-point steps
 * that toUtf16 and toUtf8 loop over, adding surrogate pairing. Ill-formed input never throws and
 * turns into U+FFFD, which isValidUtf8 relies on when it compares a round trip with its input.
 */
#include "base/TextConversion.h"

#include <cstdint>

namespace cw::base {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one code point at `i`, advancing `i` past what was consumed. Follows the "maximal
// subpart" practice: an ill-formed sequence yields one U+FFFD per maximal invalid prefix.
char32_t decodeOne(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int length;
    char32_t cp;
    // lo and hi bound only the second byte; narrowing them per lead byte rejects overlong forms,
    // surrogates and values above U+10FFFF before decoding, e.g. E0 needs A0–BF because E0 80–9F
    // would encode something below U+0800.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        if (i >= s.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(s[i]);
        // A rejected byte is not consumed, so it starts the next sequence: E2 82 41 gives U+FFFD
        // and then 'A'.
        if (k == 1 ? (b < lo || b > hi) : !isContinuation(b)) return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // One UTF-16 unit per input byte is an upper bound, since a sequence of n bytes never yields
    // more than n units.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = decodeOne(utf8, i);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // E.g. U+1F600: v = F600, giving D800 + 3D = D83D and DC00 + 200 = DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A high surrogate without a low one after it, or a low one on its own, lands here.
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::u16string widenBytes(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // Each byte becomes the unit of the same value, so a UTF-8 message with non-ASCII characters
    // shows one unit per byte rather than its characters.
    for (char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    // Every ill-formed sequence turns into U+FFFD on the way through, so only well-formed
    // text comes back unchanged.
    return toUtf8(toUtf16(bytes)) == bytes;
}

}  // namespace cw::base
