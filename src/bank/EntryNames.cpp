/*
 * Splits an entry name at "/" and "\" into elements, refusing any name with an empty, "." or ".."
 * element, and finds the first element longer than the allowed length.
 */
#include "bank/EntryNames.h"

#include <algorithm>

namespace cw::bank {

std::optional<std::vector<std::string_view>> entryNameElements(std::string_view name) {
    std::vector<std::string_view> elements;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find_first_of("/\\", start);
        // With no separator left, end is npos, so end - start is huge and substr takes the rest of
        // the name.
        const std::string_view element = name.substr(start, end - start);
        if (element.empty() || element == "." || element == "..") return std::nullopt;
        elements.push_back(element);
        if (end == std::string_view::npos) return elements;
        start = end + 1;
    }
}

std::string_view overlongEntryNameElement(std::string_view name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        // The last element has no separator after it, so end is clamped to the name's length.
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (end - start > kMaxEntryNameElementBytes) return name.substr(start, end - start);
        start = end + 1;
    }
    return {};
}

}  // namespace cw::bank
