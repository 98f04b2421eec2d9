#pragma once

#include <string>

#include "model/CratewrightModel.h"

namespace cw::app {

// "Untitled" or the project file's name, "*" when there are unsaved changes, then the program's
// name: "Drums.cratewrightproject* - vQx Cratewright".
std::u16string windowTitle(const model::CratewrightModel& model);

}  // namespace cw::app
