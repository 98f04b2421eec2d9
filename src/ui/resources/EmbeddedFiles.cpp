/*
 * Finds an embedded file by upper-casing the requested name and binary-searching the table, which
 * is sorted by upper-case name.
 */
#include "ui/resources/EmbeddedFiles.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace cw::ui {

std::span<const std::uint8_t> findEmbeddedFile(std::string_view name) {
    std::string key(name);
    // Upper-casing matches the stored upperName; the cast to unsigned char keeps toupper defined
    // for bytes above 127.
    for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto files = embeddedFiles();
    // lower_bound gives the first entry not less than the key, so the equality check that follows
    // rejects near misses.
    const auto found = std::lower_bound(
        files.begin(), files.end(), key,
        [](const EmbeddedFile& file, const std::string& k) { return file.upperName < k; });
    if (found == files.end() || found->upperName != key) return {};
    return found->bytes();
}

}  // namespace cw::ui
