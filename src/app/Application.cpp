#include "app/Application.h"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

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
    : exeFolder_(programPath.parent_path()), model_(model::CratewrightModel::create()) {
    // The saved state is loaded here once the controller exists.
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
    // The state file is written here once the controller exists.
    loop_.quit(0);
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
