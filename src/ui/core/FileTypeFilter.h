#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cw::ui {

// One entry of a file dialog's type list, e.g. "Bank files" with {"bank"}.
struct FileTypeFilter {
    std::u16string name;
    std::vector<std::u16string> extensions;  // without the dot
};

// The file a save dialog writes for the chosen path: the first filter that has extensions gives
// the default extension (its first), which is added unless the name already ends with one of
// that filter's extensions in any letter case, whatever other dots the name holds
// ("My Bank Vol. 2" becomes "My Bank Vol. 2.bank", "kit.BANK" stays).
std::filesystem::path withDefaultExtension(const std::filesystem::path& path,
                                           const std::vector<FileTypeFilter>& filters);

// The name a save dialog proposes: the first candidate that holds something once leading dots
// and spaces are gone (never a hidden file), with "/" (which no name can hold) made "-";
// "Untitled" when none does.
std::u16string proposedFileName(std::initializer_list<std::u16string_view> candidates);

}  // namespace cw::ui
