#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cw::base {

// Path rules shared by the model and the file handling: "/" and "\" both separate elements,
// the generic form uses "/" only.

// True for "/" and "\".
bool isSeparator(char16_t c);

// Every "\" turned into "/".
std::u16string genericForm(std::u16string_view path);
std::filesystem::path genericPath(const std::filesystem::path& path);

// Joins two parts with "/" unless `left` is empty or already ends in a separator.
std::u16string joinPath(std::u16string_view left, std::u16string_view right);

// The last element of a "/" or "\" separated path.
std::u16string_view fileNameOf(std::u16string_view path);
// Everything before the last separator; empty when there is none.
std::u16string_view parentOf(std::u16string_view path);

// The extension of a file name: from its last "." to the end, dot included; empty when the
// name has no "." or is "." or "..".
std::u16string_view extensionOf(std::u16string_view fileName);
// The file name without its extension.
std::u16string_view stemOf(std::u16string_view fileName);

// Compares element by element, so separators of either kind and repeated separators match.
bool samePath(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace cw::base
