/*
 * Splits a query into folded words and looks for each word as a substring of an item's folded
 * search text. Both the query and the item text go through the same fold(), so case, accents and
 * compatibility forms compare equal. searchTextOf() puts the stem first, then the parent folder,
 * author and description, each after a separator.
 */
#include "controller/ItemFilter.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "base/PathRules.h"
#include "base/TextConversion.h"
#include "model/ContentItem.h"

namespace cw::controller {

namespace {

// Separates the fields of a search text, so that no word matches across two of them.
constexpr char kFieldSeparator = '\x1f';

// Only these four ASCII characters end a word; every other character belongs to one.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

ItemFilter::ItemFilter(std::u16string_view query) {
    // Words are cut after folding, so the boundaries are found in the folded text.
    const std::string folded = fold(query);
    std::size_t at = 0;
    while (at < folded.size()) {
        while (at < folded.size() && isSpace(folded[at])) ++at;
        std::size_t end = at;
        while (end < folded.size() && !isSpace(folded[end])) ++end;
        // A run of spaces yields no empty word. A query of spaces alone has no words at all, so
        // empty() is true and matches() accepts every item.
        if (end > at) words_.emplace_back(folded, at, end - at);
        at = end;
    }
}

bool ItemFilter::matches(const model::ContentItem& item) const {
    return empty() || matchesSearchText(searchTextOf(item));
}

bool ItemFilter::matchesSearchText(std::string_view searchText) const {
    for (const std::string& word : words_) {
        // This is a plain substring search, so "caf" matches "cafe". The words may occur in any
        // order and in any field.
        if (searchText.find(word) == std::string_view::npos) return false;
    }
    return true;
}

std::string ItemFilter::searchTextOf(const model::ContentItem& item) {
    const std::u16string path = base::genericForm(item.dstPath().value());
    std::u16string text(base::stemOf(base::fileNameOf(path)));
    for (const std::u16string_view field :
         {base::parentOf(path), std::u16string_view(item.author().value()),
          std::u16string_view(item.description().value())}) {
        // A separator goes before each of the three later fields, giving stem, parent, author and
        // description in that order.
        text += char16_t(kFieldSeparator);
        text += field;
    }
    return fold(text);
}

std::string ItemFilter::fold(std::u16string_view text) {
    const std::string utf8 = base::toUtf8(text);
    // utf8proc_map allocates the result with malloc. The owner below frees it with std::free on
    // both returns.
    utf8proc_uint8_t* folded = nullptr;
    // COMPAT maps ligatures and full-width letters to plain ones, and CASEFOLD removes case.
    // STRIPMARK drops the accents, and IGNORE drops default-ignorable characters, so "Café"
    // becomes "cafe".
    const utf8proc_ssize_t length = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), utf8proc_ssize_t(utf8.size()),
        &folded,
        utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPAT | UTF8PROC_COMPOSE |
                          UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK | UTF8PROC_IGNORE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(folded, &std::free);
    if (length < 0) return utf8;  // not reached: toUtf8 gives valid UTF-8
    return std::string(reinterpret_cast<const char*>(folded), std::size_t(length));
}

}  // namespace cw::controller
