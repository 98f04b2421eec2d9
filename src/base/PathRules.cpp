/*
 * Splits and rewrites paths, treating slash and backslash alike; the name helpers return views
 * into their argument, so the argument must outlive the result.
 */
#include "base/PathRules.h"

#include <algorithm>

namespace cw::base {

bool isSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

std::u16string genericForm(std::u16string_view path) {
    std::u16string result(path);
    std::replace(result.begin(), result.end(), u'\\', u'/');
    return result;
}

std::filesystem::path genericPath(const std::filesystem::path& path) {
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::u16string joinPath(std::u16string_view left, std::u16string_view right) {
    std::u16string result(left);
    if (!result.empty() && !isSeparator(result.back())) result += u'/';
    result += right;
    return result;
}

std::u16string_view fileNameOf(std::u16string_view path) {
    auto it = std::find_if(path.rbegin(), path.rend(), isSeparator);
    // rend() - it is the index just past the last separator, or 0 when there is none: "a/b" gives
    // "b", and "b" gives "b".
    return path.substr(static_cast<size_t>(path.rend() - it));
}

std::u16string_view parentOf(std::u16string_view path) {
    auto it = std::find_if(path.rbegin(), path.rend(), isSeparator);
    if (it == path.rend()) return {};
    // The minus one drops the separator: "a/b" gives "a" and "/b" gives an empty view.
    return path.substr(0, static_cast<size_t>(path.rend() - it) - 1);
}

std::u16string_view extensionOf(std::u16string_view fileName) {
    if (fileName == u"." || fileName == u"..") return {};
    size_t dot = fileName.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    return fileName.substr(dot);
}

std::u16string_view stemOf(std::u16string_view fileName) {
    // Strips the extension's length from the end: "x.tar.gz" gives "x.tar", and ".bashrc" gives
    // empty.
    return fileName.substr(0, fileName.size() - extensionOf(fileName).size());
}

bool samePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    return genericPath(a) == genericPath(b);
}

}  // namespace cw::base
