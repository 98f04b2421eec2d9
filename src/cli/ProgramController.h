#pragma once

#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "controller/CratewrightController.h"

namespace cw::cli {

// Points the log at "Cratewright.log" in the shared data folder, as the program does, so the
// quick sync and the warnings of a scripted run are on record beside the program's; the lines
// go to that file only, leaving standard error to the tool's own messages.
void configureProgramLog();

// A controller on a new model, set up as the program sets up its own: the catalogue comes
// from the shared data folder.
std::unique_ptr<controller::CratewrightController> makeProgramController();

// Names each file that adding left out, with the reason, one line each:
// "cratewright-cli COMMAND: skipped PATH: REASON".
void reportSkipped(std::ostream& err, std::string_view command,
                   const std::vector<controller::SkippedFile>& skipped);

}  // namespace cw::cli
