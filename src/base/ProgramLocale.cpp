#include "base/ProgramLocale.h"

#include <optional>
#include <stdexcept>

#include "base/Diagnostics.h"

namespace cw::base {
namespace {

std::optional<std::locale> namedLocale(const char* name) {
    try {
        return std::locale(name);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// The C and POSIX locales know only ASCII: they neither lower-case "É" nor order "é" next to
// "e". A machine with no locale set (a minimal install, a container) gets them by default.
bool knowsOnlyAscii(const std::locale& locale) {
    return locale.name() == "C" || locale.name() == "POSIX";
}

std::locale makeProgramLocale() {
    if (auto native = namedLocale("")) {
        if (!knowsOnlyAscii(*native)) return *native;
        // Quietly: no locale set is a normal environment, not a broken one.
        for (const char* name : {"en_US.UTF-8", "C.UTF-8"}) {
            if (auto unicode = namedLocale(name)) return *unicode;
        }
        return *native;
    }
    reportWarning(u"Could not use native environment locale.");
    for (const char* name : {"en_US.UTF-8", "en_US"}) {
        if (auto fallback = namedLocale(name)) return *fallback;
    }
    reportWarning(u"Could not use fallback en_US locale.");
    return std::locale::classic();
}

// The standard facets exist for wchar_t (UTF-32 here), not for char16_t.
std::wstring toWide(std::u16string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        wide.push_back(static_cast<wchar_t>(c));
    }
    return wide;
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// Collation weights may exceed 16 bits. Weights below 0xFFFF take one unit; larger ones take
// 0xFFFF followed by their two halves, which keeps the order of the weights.
void appendWeight(std::u16string& out, uint32_t weight) {
    if (weight < 0xFFFF) {
        out.push_back(static_cast<char16_t>(weight));
    } else {
        out.push_back(char16_t{0xFFFF});
        out.push_back(static_cast<char16_t>(weight >> 16));
        out.push_back(static_cast<char16_t>(weight & 0xFFFF));
    }
}

}  // namespace

const std::locale& programLocale() {
    static const std::locale locale = makeProgramLocale();
    return locale;
}

std::u16string toLowerCase(std::u16string_view text) {
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(programLocale());
    std::wstring wide = toWide(text);
    ctype.tolower(wide.data(), wide.data() + wide.size());
    std::u16string result;
    result.reserve(text.size());
    for (wchar_t c : wide) appendUtf16(result, static_cast<char32_t>(c));
    return result;
}

std::u16string collationKey(std::u16string_view text) {
    const auto& collate = std::use_facet<std::collate<wchar_t>>(programLocale());
    std::wstring wide = toWide(text);
    std::wstring key = collate.transform(wide.data(), wide.data() + wide.size());
    std::u16string result;
    result.reserve(key.size());
    for (wchar_t w : key) appendWeight(result, static_cast<uint32_t>(w));
    return result;
}

}  // namespace cw::base
