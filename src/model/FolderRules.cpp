/*
 * Checks a typed folder text and returns the first rule it breaks as a sentence, or an empty text.
 * A leading separator is refused first. One trailing separator is then cut off, so "a/b/" passes,
 * and each element between separators is tested in turn.
 */
#include "model/FolderRules.h"

#include <vector>

namespace cw::model {

namespace {

bool isSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

std::vector<std::u16string_view> elementsOf(std::u16string_view folder) {
    std::vector<std::u16string_view> elements;
    std::size_t start = 0;
    // i runs up to size inclusive, so the last element is pushed too. "a//b" yields "a", "", "b".
    for (std::size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || isSeparator(folder[i])) {
            elements.push_back(folder.substr(start, i - start));
            start = i + 1;
        }
    }
    return elements;
}

}  // namespace

std::u16string folderRefusal(std::u16string_view folder) {
    if (folder.empty()) return {};
    if (isSeparator(folder.front())) return u"The folder cannot start with \"/\": it lies inside the bank.";
    // Only one separator is cut. "a//" becomes "a/", whose last element is empty and is refused.
    if (isSeparator(folder.back())) folder.remove_suffix(1);
    for (const std::u16string_view element : elementsOf(folder)) {
        if (element == u"..") return u"The folder cannot lead out of the bank with \"..\".";
        if (element == u".") return u"The folder cannot hold a \".\" element.";
        if (element.empty()) return u"The folder cannot hold an empty name between two \"/\".";
    }
    return {};
}

}  // namespace cw::model
