#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "ui/core/UIWindow.h"

namespace cw::platform::gtk {

// An embedded PNG as a pixbuf the caller owns; null when there is none or it does not decode.
GdkPixbuf* pixbufFromResource(const std::string& resourceName);

// The modal About box ("About " and the program's name as its title).
void runAboutDialog(GtkWindow* parent, const ui::AboutInfo& about);

// A modal window titled "Keyboard Shortcuts": each group's heading, then its commands with
// their keys.
void runShortcutsDialog(GtkWindow* parent, const std::vector<ui::ShortcutGroup>& groups);

}  // namespace cw::platform::gtk
