#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageLoop.h"
#include "app/StateLoader.h"
#include "base/Signal.h"
#include "controller/CratewrightController.h"
#include "controller/StateAutosave.h"
#include "model/CratewrightModel.h"

namespace cw::ui {
class UI;
class UIWindow;
}  // namespace cw::ui
namespace cw::mainwindow {
class CratewrightUI;
}  // namespace cw::mainwindow

namespace cw::app {

// The long-lived objects of one run, created in start-up order and released in the reverse
// order, the model last. Expects the log to be configured and the framework to be started.
class Application {
public:
    // Makes the native window for the host; without one the application runs without a window
    // (tests).
    using WindowFactory =
        std::function<std::shared_ptr<ui::UIWindow>(const std::shared_ptr<ui::UI>& host)>;

    // A non-empty `project` is opened once the state is restored, as File > Open would.
    explicit Application(const std::filesystem::path& programPath, WindowFactory makeWindow = {},
                         const std::filesystem::path& project = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the message loop; returns the code of the quit that ended it.
    int run();

    // Ends the run in order: the state file is written (unless a long one is still being read
    // in), then the loop stops with code 0. Also what SIGINT and SIGTERM do.
    void close();

    // Another start of the program handed over a project (empty for none): it is opened as
    // File > Open would, and the window comes to the front.
    void openFromOutside(const std::filesystem::path& project);

    const std::filesystem::path& exeFolder() const { return exeFolder_; }
    const std::shared_ptr<model::CratewrightModel>& model() const { return model_; }
    controller::CratewrightController& controller() { return *controller_; }
    // The window title, kept up to date with the project path and the edited flag.
    const std::u16string& title() const { return title_; }
    const std::shared_ptr<mainwindow::CratewrightUI>& mainComponent() const { return main_; }
    const std::shared_ptr<ui::UI>& host() const { return host_; }
    const std::shared_ptr<ui::UIWindow>& window() const { return window_; }

private:
    void loadState();
    void stateArrived(StateLoader::Result result);
    void stateRestored();
    void saveState();
    void updateTitle();
    void openWindow();

    const std::filesystem::path exeFolder_;
    std::shared_ptr<model::CratewrightModel> model_;
    std::shared_ptr<controller::CratewrightController> controller_;
    // Released before the controller, in reverse order: the native window first.
    std::shared_ptr<mainwindow::CratewrightUI> main_;
    std::shared_ptr<ui::UI> host_;
    std::shared_ptr<ui::UIWindow> window_;
    // Cut before the window is released, so releasing it does not close the application again.
    base::ScopedConnection windowDestroyed_;
    std::u16string title_;
    std::vector<base::ScopedConnection> titleConnections_;
    MessageLoop loop_;
    std::vector<unsigned> signalSources_;
    // Writes the state a second after changes; stopped before the state is written at close.
    std::unique_ptr<controller::StateAutosave> autosave_;
    // With a window, a long state file is read while the window shows; until it is in the
    // model, closing leaves the state file as it is.
    std::unique_ptr<StateLoader> stateLoader_;
    bool stateLoaded_ = false;
    // The project named on the command line, opened once the state is in.
    std::filesystem::path project_;
};

// Configures the log, starts the framework, runs the application and shuts down in order.
// `arguments` holds the program's own name first; a second one is a project file to open.
// `running` is called once the application is set up, before its loop runs.
int applicationMain(const std::filesystem::path& programPath,
                    const std::vector<std::u16string>& arguments,
                    const Application::WindowFactory& makeWindow = {},
                    const std::function<void(Application&)>& running = {});

}  // namespace cw::app
