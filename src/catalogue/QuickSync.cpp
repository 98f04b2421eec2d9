#include "catalogue/QuickSync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/Process.h"
#include "catalogue/KnownFolders.h"
#include "log/Log.h"

namespace cw::catalogue {

void runQuickSync() {
    runQuickSync(installerPath(knownFolders().dataFolder));
}

std::filesystem::path installerPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "Tessarine Installer";
}

void runQuickSync(const std::filesystem::path& installer, std::stop_token stop) {
    // Without plug-ins installed there is no installer either: nothing to warn about.
    std::error_code error;
    if (!std::filesystem::exists(installer, error)) {
        log::logInfo("No installer at " + installer.string() + ": quick sync skipped");
        return;
    }
    log::logInfo("Running installer quick sync");
    auto process = base::launchProcess(installer, {u"--skipUpdate", u"--quiet", u"sync"});
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    std::unique_lock lock(mutex);
    // Nothing notifies the condition: it only gives a timed wait that a stop request cuts short.
    while (process->status() == base::ProcessStatus::running) {
        if (stop.stop_requested()) return;
        wakeUp.wait_for(lock, stop, std::chrono::milliseconds(15), [] { return false; });
    }
    if (process->status() == base::ProcessStatus::failedToStart)
        log::logWarning("Installer quick sync failed: ", process->errorText());
}

}  // namespace cw::catalogue
