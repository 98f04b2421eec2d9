/*
 * Turns a file-type filter's extensions into the strings a GTK file dialog needs: the pattern text
 * shown in a filter's name, globs that match any letter case, and a default extension. Extensions
 * are converted to UTF-8 first. caseInsensitiveGlob walks an extension one UTF-8 character at a
 * time, so multi-byte letters are bracketed whole rather than byte by byte.
 */
#include "platform/gtk/DialogFilters.h"

#include <glib.h>

#include "base/TextConversion.h"

namespace cw::platform::gtk {
namespace {

// A glob for any letter case: letters become a bracket of both cases, glob specials are
// bracketed so they match themselves.
std::string caseInsensitiveGlob(const std::string& extension) {
    std::string glob = "*.";
    const char* end = extension.data() + extension.size();
    for (const char* p = extension.data(); p < end;) {
        // At the end of the text this returns null, so falling back to end takes the last
        // character whole.
        const char* next = g_utf8_find_next_char(p, end);
        if (!next) next = end;
        const std::string character(p, next);
        // Invalid or cut-off byte sequences give -1 or -2; they and caseless characters such as
        // digits or "." are copied unchanged. For "wav" each letter gets a bracket, lower case
        // first, giving "*.[wW][aA][vV]".
        const gunichar c = g_utf8_get_char_validated(character.data(), gssize(character.size()));
        if (c != gunichar(-1) && c != gunichar(-2) && g_unichar_toupper(c) != g_unichar_tolower(c)) {
            char upper[6], lower[6];
            const int upperLength = g_unichar_to_utf8(g_unichar_toupper(c), upper);
            const int lowerLength = g_unichar_to_utf8(g_unichar_tolower(c), lower);
            glob += "[" + std::string(lower, lowerLength) + std::string(upper, upperLength) + "]";
        } else if (character == "*" || character == "?" || character == "[") {
            // "*" becomes "[*]", so an extension containing it matches only that character.
            glob += "[" + character + "]";
        } else {
            glob += character;
        }
        p = next;
    }
    return glob;
}

}  // namespace

std::string filterPatternText(const ui::FileTypeFilter& filter) {
    std::string text;
    for (const auto& extension : filter.extensions) {
        // The separator goes only between patterns, so a filter with no extensions gives empty
        // text.
        if (!text.empty()) text += ";";
        text += "*." + base::toUtf8(extension);
    }
    return text;
}

std::vector<std::string> filterGlobs(const ui::FileTypeFilter& filter) {
    std::vector<std::string> globs;
    for (const auto& extension : filter.extensions)
        globs.push_back(caseInsensitiveGlob(base::toUtf8(extension)));
    return globs;
}

std::string defaultExtension(const std::vector<ui::FileTypeFilter>& filters) {
    for (const auto& filter : filters)
        if (!filter.extensions.empty()) return base::toUtf8(filter.extensions.front());
    return {};
}

std::string filterDisplayName(const ui::FileTypeFilter& filter) {
    const std::string name = base::toUtf8(filter.name);
    const std::string patterns = filterPatternText(filter);
    // With no extensions the name is shown alone, without empty brackets.
    return patterns.empty() ? name : name + " (" + patterns + ")";
}

}  // namespace cw::platform::gtk
