/*
 * Each item keeps a sort key that is built the first time sortKey is called. The key is cleared
 * whenever the category or dstPath changes. setFileName and setFolder both go through
 * setDestination. Its write to dstPath clears the key through the connection made in the
 * constructor.
 */
#include "model/ContentItem.h"

#include <algorithm>

#include "base/PathRules.h"
#include "base/ProgramLocale.h"
#include "base/TextConversion.h"

namespace cw::model {
namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Runs of digits become their length followed by the digits, so that a longer number sorts
// after a shorter one; other runs become their collation key.
std::u16string sortText(std::u16string_view text) {
    std::u16string result;
    size_t start = 0;
    while (start < text.size()) {
        const bool digits = isDigit(text[start]);
        size_t end = start;
        while (end < text.size() && isDigit(text[end]) == digits) ++end;
        const std::u16string_view run = text.substr(start, end - start);
        if (digits) {
            // The run's length is stored as one char16_t ahead of the digits. So "2" (length 1)
            // comes before "10" (length 2), and runs of equal length then compare digit by digit.
            result += static_cast<char16_t>(run.size());
            result += run;
        } else {
            result += base::collationKey(run);
        }
        start = end;
    }
    return result;
}

}  // namespace

ContentItem::ContentItem() {
    dstPath_.changed().connect(
        [this](ModelString&, const std::u16string&, const std::u16string&) { sortKey_.clear(); });
}

void ContentItem::setCategory(std::u16string category) {
    category_ = std::move(category);
    sortKey_.clear();
}

std::filesystem::path ContentItem::bankPath() const {
    return std::filesystem::path(base::toUtf8(category_)) / base::toUtf8(dstPath_.value());
}

const std::u16string& ContentItem::sortKey() const {
    if (sortKey_.empty()) {
        const std::u16string path = base::genericForm(dstPath_.value());
        // The three parts are sorted separately and joined with NUL, so category is compared
        // first, then folder, then file name.
        sortKey_ = sortText(category_);
        sortKey_ += u'\0';
        sortKey_ += sortText(base::parentOf(path));
        sortKey_ += u'\0';
        sortKey_ += sortText(base::fileNameOf(path));
    }
    return sortKey_;
}

void ContentItem::setFileName(std::u16string_view name) {
    const std::u16string path = dstPath_.value();
    setDestination(base::parentOf(path), name);
}

void ContentItem::setFolder(std::u16string_view folder) {
    const std::u16string path = dstPath_.value();
    // The stem of the current name is kept; setDestination adds the current extension back.
    setDestination(folder, base::stemOf(base::fileNameOf(path)));
}

void ContentItem::setDestination(std::u16string_view folder, std::u16string_view stem) {
    while (!folder.empty() && folder.front() == u'/') folder.remove_prefix(1);
    std::u16string name(stem);
    std::erase(name, u'/');
    name += base::extensionOf(base::fileNameOf(dstPath_.value()));
    std::u16string result = base::genericForm(base::joinPath(folder, name));
    // Removing one slash per match collapses any run of slashes, for example "a///b" to "a//b" to
    // "a/b".
    for (size_t at; (at = result.find(u"//")) != std::u16string::npos;) result.erase(at, 1);
    // Setting dstPath fires its changed signal. That clears sortKey_, and for an item made by the
    // model's newItem it also records and reports the change.
    dstPath_.setValue(std::move(result), base::kProgramSource);
}

}  // namespace cw::model
