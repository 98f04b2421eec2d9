#pragma once

#include <string>
#include <vector>

namespace cw::ui {

// One entry of a file dialog's type list, e.g. "Bank files" with {"bank"}.
struct FileTypeFilter {
    std::u16string name;
    std::vector<std::u16string> extensions;  // without the dot
};

}  // namespace cw::ui
