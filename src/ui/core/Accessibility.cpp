/*
 * Gives each accessible role the short lower-case name used in diagnostics and tests.
 */
#include "ui/core/Accessibility.h"

namespace cw::ui {

// Each enumerator has its own case that returns, so a role added without a case here falls through
// to the final return.
std::string_view accessibleRoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::None:
            return "none";
        case AccessibleRole::Panel:
            return "panel";
        case AccessibleRole::PushButton:
            return "push button";
        case AccessibleRole::ToggleButton:
            return "toggle button";
        case AccessibleRole::Label:
            return "label";
        case AccessibleRole::TextField:
            return "text";
        case AccessibleRole::Table:
            return "table";
        case AccessibleRole::TableRow:
            return "table row";
        case AccessibleRole::TableCell:
            return "table cell";
        case AccessibleRole::ColumnHeader:
            return "column header";
        case AccessibleRole::ScrollPane:
            return "scroll pane";
        case AccessibleRole::Dialog:
            return "dialog";
        case AccessibleRole::ProgressBar:
            return "progress bar";
        case AccessibleRole::Image:
            return "image";
        case AccessibleRole::Notification:
            return "notification";
    }
    // Reached only for a value outside the enumerators, such as an integer cast to AccessibleRole;
    // it then reads the same as None.
    return "none";
}

}  // namespace cw::ui
