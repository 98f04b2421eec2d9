#include "app/Application.h"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

#include "app/Framework.h"
#include "app/WindowTitle.h"
#include "catalogue/KnownFolders.h"
#include "log/Log.h"

namespace cw::app {
namespace {

gboolean closeOnSignal(gpointer application) {
    static_cast<Application*>(application)->close();
    return G_SOURCE_CONTINUE;
}

}  // namespace

Application::Application(const std::filesystem::path& programPath)
    : exeFolder_(programPath.parent_path()),
      model_(model::CratewrightModel::create()),
      controller_(std::make_shared<controller::CratewrightController>(exeFolder_, model_)) {
    loadState();
    auto update = [this] { updateTitle(); };
    titleConnections_.emplace_back(model_->edited().valueChanged().connect(
        [update](model::Parameter&, int32_t, int32_t) { update(); }));
    titleConnections_.emplace_back(model_->projectPathChanged().connect(update));
    updateTitle();
    for (int signal : {SIGINT, SIGTERM})
        signalSources_.push_back(g_unix_signal_add(signal, closeOnSignal, this));
}

Application::~Application() {
    for (unsigned source : signalSources_) g_source_remove(source);
}

int Application::run() {
    return loop_.run();
}

void Application::close() {
    saveState();
    loop_.quit(0);
}

// A state file that cannot be read is reported in the log only; start-up goes on with whatever
// the model then holds.
void Application::loadState() {
    try {
        controller_->loadState();
    } catch (const boost::exception& e) {
        log::logWarning("Unable to load Cratewright state: " + boost::diagnostic_information(e));
    }
}

// Closing never fails because the state could not be written; the old state file is kept.
void Application::saveState() {
    try {
        controller_->saveState();
    } catch (const std::exception& e) {
        log::logWarning(std::string("Unable to save Cratewright state: ") + e.what());
    }
}

void Application::updateTitle() {
    title_ = windowTitle(*model_);
}

int applicationMain(const std::filesystem::path& programPath,
                    const std::vector<std::u16string>& /*arguments*/) {
    log::setLogFilePath(catalogue::knownFolders().dataFolder / "Cratewright.log");
    log::setLogLevel(2);
    Framework::Scope framework;
    Application application(programPath);
    // Until the native window exists nothing else closes the application, so the run ends as
    // soon as the loop has handled what start-up queued.
    application.close();
    return application.run();
}

}  // namespace cw::app
