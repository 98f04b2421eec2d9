#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace cw::bank {

// Entry names are relative paths. Both "/" and "\" separate their elements, as they do for the
// Windows programs that read banks.

// The elements of `name`, or nullopt when the name could reach outside the folder it is
// extracted to: an empty name, an absolute one, or one with an empty, "." or ".." element.
std::optional<std::vector<std::string_view>> entryNameElements(std::string_view name);

inline bool isSafeEntryName(std::string_view name) {
    return entryNameElements(name).has_value();
}

// The longest element a name may have: the longest file name Linux file systems take.
inline constexpr std::size_t kMaxEntryNameElementBytes = 255;

// The first element of `name` longer than kMaxEntryNameElementBytes; empty when there is none.
std::string_view overlongEntryNameElement(std::string_view name);

}  // namespace cw::bank
