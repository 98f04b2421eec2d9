#pragma once

#include <filesystem>
#include <vector>

namespace cw::ui {

// The payload of a file drag over the window. Drop targets set `accepted` when the drag begins
// and `overTarget` while the pointer is over them; the native window clears overTarget before
// each move it reports and reads both flags afterwards to answer the drag source.
struct FileDragDropMetaModePayload {
    bool accepted = false;
    bool reserved = false;
    bool overTarget = false;
    std::vector<std::filesystem::path> files;
};

}  // namespace cw::ui
