#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ui/core/UIWindow.h"

namespace cw::platform::gtk {

// Runs a modal file chooser owned by `parent`: the options' filters then "All files", the
// remembered folder of the client id (else the start folder when it exists), the default name,
// and confirmation before overwriting. Empty when cancelled.
std::vector<std::filesystem::path> runFileDialog(GtkWindow* parent, ui::FileDialogKind kind,
                                                 const ui::FileDialogOptions& options);

// A modal question with the buttons in order (the first is the default); the index of the one
// chosen, -1 when dismissed.
int runQuestionDialog(GtkWindow* parent, const std::u16string& text, const std::u16string& detail,
                      const std::vector<std::u16string>& buttons);

// A modal message box with an OK button.
void runMessageDialog(GtkWindow* parent, const std::u16string& caption, const std::u16string& text,
                      ui::MessageIcon icon);

}  // namespace cw::platform::gtk
