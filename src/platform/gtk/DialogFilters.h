#pragma once

#include <string>
#include <vector>

#include "ui/core/FileTypeFilter.h"

namespace cw::platform::gtk {

// The pattern text of a filter as the dialog lists it: "*.png;*.jpg".
std::string filterPatternText(const ui::FileTypeFilter& filter);

// Glob patterns that match the filter's extensions in any letter case ("*.[wW][aA][vV]"), since
// GTK's patterns are case-sensitive and files come named both ways.
std::vector<std::string> filterGlobs(const ui::FileTypeFilter& filter);

// The first extension of the first filter that has one; empty when none has.
std::string defaultExtension(const std::vector<ui::FileTypeFilter>& filters);

// The name a dialog shows for a filter: its name followed by the patterns in brackets.
std::string filterDisplayName(const ui::FileTypeFilter& filter);

}  // namespace cw::platform::gtk
