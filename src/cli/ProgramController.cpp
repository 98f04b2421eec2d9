#include "cli/ProgramController.h"

#include "base/ProgramFile.h"
#include "catalogue/KnownFolders.h"
#include "log/Log.h"

namespace cw::cli {

std::unique_ptr<controller::CratewrightController> makeProgramController() {
    log::setLogFilePath(catalogue::knownFolders().dataFolder / "Cratewright.log");
    log::setLogLevel(2);
    return std::make_unique<controller::CratewrightController>(base::programFile().parent_path(),
                                                               model::CratewrightModel::create());
}

}  // namespace cw::cli
