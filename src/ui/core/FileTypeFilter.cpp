/*
 * Completes and proposes the UTF-16 file names used by save dialogs.
 */
#include "ui/core/FileTypeFilter.h"

#include <algorithm>

#include "base/ProgramLocale.h"

namespace cw::ui {

std::filesystem::path withDefaultExtension(const std::filesystem::path& path,
                                           const std::vector<FileTypeFilter>& filters) {
    // Filters with no extensions, such as an "all files" entry, are skipped; when no filter has
    // any, the path comes back unchanged.
    const auto filter = std::find_if(filters.begin(), filters.end(),
                                     [](const FileTypeFilter& f) { return !f.extensions.empty(); });
    // A path with no file name part, such as one ending in a separator, is not completed.
    if (filter == filters.end() || !path.has_filename()) return path;
    const std::u16string name = base::toLowerCase(path.filename().u16string());
    for (const std::u16string& extension : filter->extensions) {
        const std::u16string suffix = u"." + base::toLowerCase(extension);
        // Both sides are lower-cased and the dot is included, so "kit.BANK" matches "bank" but
        // "kitbank" does not.
        if (name.size() >= suffix.size() && name.ends_with(suffix)) return path;
    }
    std::filesystem::path completed = path;
    // The first extension keeps its own case and is appended to the unchanged path: "Kit" with
    // {"bank", "bnk"} becomes "Kit.bank".
    completed += u"." + filter->extensions.front();
    return completed;
}

std::u16string proposedFileName(std::initializer_list<std::u16string_view> candidates) {
    for (std::u16string_view candidate : candidates) {
        // Only leading dots and spaces go: "  .Kit 1" becomes "Kit 1", and "..." is passed over.
        const size_t start = candidate.find_first_not_of(u". ");
        if (start == std::u16string_view::npos) continue;
        std::u16string name(candidate.substr(start));
        std::replace(name.begin(), name.end(), u'/', u'-');
        return name;
    }
    return u"Untitled";
}

}  // namespace cw::ui
