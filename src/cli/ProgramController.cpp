/*
 * Gives the command-line tool the setup the program uses for itself: a log file in the shared data
 * folder, a controller rooted at the folder that holds the running program, and a plain report of
 * the files that adding left out.
 */
#include "cli/ProgramController.h"

#include "base/ProgramFile.h"
#include "catalogue/KnownFolders.h"
#include "log/Log.h"
#include "log/Logger.h"

namespace cw::cli {

void configureProgramLog() {
    log::setLogFilePath(catalogue::knownFolders().dataFolder / "Cratewright.log");
    log::setLogLevel(2);
    // Standard error carries the tool's own messages; the log lines stay in the file.
    log::Logger::instance().setEchoToStandardError(false);
}

std::unique_ptr<controller::CratewrightController> makeProgramController() {
    return std::make_unique<controller::CratewrightController>(base::programFile().parent_path(),
                                                               model::CratewrightModel::create());
}

void reportSkipped(std::ostream& err, std::string_view command,
                   const std::vector<controller::SkippedFile>& skipped) {
    // Writes nothing for an empty list, and the lines follow the list's order.
    for (const controller::SkippedFile& file : skipped) {
        err << "cratewright-cli " << command << ": skipped " << file.path.string() << ": "
            << file.reason << "\n";
    }
}

}  // namespace cw::cli
