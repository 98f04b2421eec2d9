#pragma once

#include <memory>

#include "controller/CratewrightController.h"

namespace cw::cli {

// A controller on a new model, set up as the program sets up its own: the log goes to
// "Cratewright.log" in the shared data folder (so the quick sync and the warnings of a scripted
// run are on record beside the program's), and the catalogue comes from the same folder.
std::unique_ptr<controller::CratewrightController> makeProgramController();

}  // namespace cw::cli
