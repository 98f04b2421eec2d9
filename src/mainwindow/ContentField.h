#pragma once

namespace cw::mainwindow {

// The item fields the change popups edit.
enum class ContentField { Folder = 0, Author = 1, Description = 2, FileName = 3 };

}  // namespace cw::mainwindow
