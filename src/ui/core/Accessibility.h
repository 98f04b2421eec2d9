#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cw::ui {

// What a component is to an assistive tool (a screen reader). Components with the role None
// are not shown to it: their exposed descendants take their place.
enum class AccessibleRole : int32_t {
    None,
    Panel,
    PushButton,
    ToggleButton,
    Label,
    TextField,
    Table,
    TableRow,
    TableCell,
    ColumnHeader,
    ScrollPane,
    Dialog,
    ProgressBar,
    Image,
    Notification,
};

// The states of an accessible component, as bits.
enum AccessibleState : uint32_t {
    kAccessibleFocused = 1u << 0,
    kAccessibleFocusable = 1u << 1,
    kAccessibleSelected = 1u << 2,
    kAccessibleSelectable = 1u << 3,
    kAccessibleEnabled = 1u << 4,
    kAccessibleVisible = 1u << 5,
    kAccessibleShowing = 1u << 6,
    kAccessibleEditable = 1u << 7,
    kAccessibleChecked = 1u << 8,
    kAccessibleCheckable = 1u << 9,
    kAccessibleModal = 1u << 10,
    kAccessibleMultiLine = 1u << 11,
};

// What changed on a component, as the host reports it to the window.
enum class AccessibleChange : int32_t {
    Name,
    Description,
    States,
    Children,  // added, removed, reordered or shown/hidden
    Text,      // the text of a text component
    Caret,     // the caret or the selection of a text component
    Value,     // the value of a progress bar
};

// Something an assistive tool can ask a component to do ("click").
struct AccessibleAction {
    std::u16string name;
    std::function<void()> perform;
};

// A bounded value, such as the done fraction of a progress bar.
struct AccessibleValue {
    double minimum = 0;
    double maximum = 1;
    double current = 0;
};

// A short lower-case name of the role, for diagnostics and tests.
std::string_view accessibleRoleName(AccessibleRole role);

}  // namespace cw::ui
