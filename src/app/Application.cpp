#include "app/Application.h"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

#include <cstdint>
#include <exception>
#include <string>
#include <system_error>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

#include "app/Framework.h"
#include "app/WindowTitle.h"
#include "base/TextConversion.h"
#include "catalogue/KnownFolders.h"
#include "log/Log.h"
#include "mainwindow/CratewrightUI.h"
#include "mainwindow/MainWindowBuilder.h"
#include "ui/core/UI.h"
#include "ui/core/UIWindow.h"

namespace cw::app {
namespace {

// A state file up to this size (about 1,500 items) is read before the window's first frame, in
// a few milliseconds; a longer one is read while the window shows.
constexpr std::uintmax_t kStateReadOnTheSpot = 256 * 1024;

bool isLongStateFile(const std::filesystem::path& path) {
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(path, unknown);
    return !unknown && size > kStateReadOnTheSpot;
}

// Why a state file could not be restored, as a warning in the log.
void warnStateNotRestored(const std::exception_ptr& failure) {
    const std::string prefix = "Unable to load Cratewright state";
    try {
        std::rethrow_exception(failure);
    } catch (const boost::exception& e) {
        log::logWarning(prefix + ": " + boost::diagnostic_information(e));
    } catch (const std::exception& e) {
        log::logWarning(prefix + ": " + e.what());
    } catch (...) {
        log::logWarning(prefix);
    }
}

gboolean closeOnSignal(gpointer application) {
    static_cast<Application*>(application)->close();
    return G_SOURCE_CONTINUE;
}

}  // namespace

Application::Application(const std::filesystem::path& programPath, WindowFactory makeWindow,
                         const std::filesystem::path& project)
    : exeFolder_(programPath.parent_path()),
      model_(model::CratewrightModel::create()),
      controller_(std::make_shared<controller::CratewrightController>(exeFolder_, model_)) {
    // Registered before the window shows, so a signal that arrives as soon as the window is
    // on screen still closes the program in order and saves the state.
    for (int signal : {SIGINT, SIGTERM})
        signalSources_.push_back(g_unix_signal_add(signal, closeOnSignal, this));
    host_ = ui::UI::create();
    window_ = makeWindow ? makeWindow(host_) : nullptr;
    main_ = mainwindow::buildMainWindow(host_, window_, model_, controller_);
    openWindow();
    if (!project.empty()) project_ = std::filesystem::absolute(project);
    if (window_ && isLongStateFile(controller_->stateFilePath())) {
        // The window shows its first frame while the state file is read; the long list then
        // fills it.
        stateLoader_ = std::make_unique<StateLoader>(
            controller_->stateFilePath(),
            [this](StateLoader::Result result) { stateArrived(std::move(result)); });
    } else {
        loadState();
        stateRestored();
    }
    auto update = [this] { updateTitle(); };
    titleConnections_.emplace_back(model_->edited().valueChanged().connect(
        [update](model::Parameter&, int32_t, int32_t) { update(); }));
    titleConnections_.emplace_back(model_->projectPathChanged().connect(update));
    updateTitle();
}

Application::~Application() {
    for (unsigned source : signalSources_) g_source_remove(source);
    windowDestroyed_.disconnect();
    if (window_) window_->destroy();
}

// The window shows the host's root, centred on its monitor; closing it ends the run.
void Application::openWindow() {
    if (!window_) return;
    window_->open({.resizable = true, .startHidden = true}, host_);
    window_->setIcon("winicons/window.png");
    window_->centreOnScreen();
    window_->show();
    windowDestroyed_ = window_->onDestroyed.connect([this](ui::UIWindow&) { close(); });
}

void Application::openFromOutside(const std::filesystem::path& project) {
    if (!project.empty()) main_->openProjectFile(project);
    if (window_) window_->bringToFront();
}

int Application::run() {
    return loop_.run();
}

void Application::close() {
    autosave_.reset();
    if (stateLoaded_) saveState();
    loop_.quit(0);
}

void Application::stateArrived(StateLoader::Result result) {
    if (model_->history().canUndo()) {
        // What the user did in the moment before would be replaced; it wins over the old state.
        log::logInfo("Cratewright state not restored: the working set changed before it was read");
    } else if (result.error) {
        warnStateNotRestored(result.error);
    } else if (result.tree) {
        try {
            controller_->applyState(*result.tree);
        } catch (const boost::exception&) {
            warnStateNotRestored(std::current_exception());
        }
    }
    stateRestored();
}

// The project named on the command line opens over the restored state; from now on the state
// is saved.
void Application::stateRestored() {
    stateLoaded_ = true;
    if (!project_.empty()) main_->openProjectFile(project_);
    autosave_ = std::make_unique<controller::StateAutosave>(*controller_);
}

// A state file that cannot be read is reported in the log only; start-up goes on with whatever
// the model then holds.
void Application::loadState() {
    try {
        controller_->loadState();
    } catch (const boost::exception&) {
        warnStateNotRestored(std::current_exception());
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
    if (window_) window_->setTitle(title_);
}

int applicationMain(const std::filesystem::path& programPath,
                    const std::vector<std::u16string>& arguments,
                    const Application::WindowFactory& makeWindow,
                    const std::function<void(Application&)>& running) {
    log::setLogFilePath(catalogue::knownFolders().dataFolder / "Cratewright.log");
    log::setLogLevel(2);
    Framework::Scope framework;
    const std::filesystem::path project = arguments.size() > 1
                                              ? std::filesystem::path(base::toUtf8(arguments[1]))
                                              : std::filesystem::path();
    Application application(programPath, makeWindow, project);
    // Without a window nothing else would close the application, so the run ends as soon as
    // the loop has handled what start-up queued.
    if (!application.window()) application.close();
    if (running) running(application);
    return application.run();
}

}  // namespace cw::app
