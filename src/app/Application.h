#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageLoop.h"
#include "base/Signal.h"
#include "controller/CratewrightController.h"
#include "model/CratewrightModel.h"

namespace cw::app {

// The long-lived objects of one run, created in start-up order and released in the reverse
// order, the model last. Expects the log to be configured and the framework to be started.
class Application {
public:
    explicit Application(const std::filesystem::path& programPath);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the message loop; returns the code of the quit that ended it.
    int run();

    // Ends the run in order: the state file is written, then the loop stops with code 0. Also
    // what SIGINT and SIGTERM do.
    void close();

    const std::filesystem::path& exeFolder() const { return exeFolder_; }
    const std::shared_ptr<model::CratewrightModel>& model() const { return model_; }
    controller::CratewrightController& controller() { return *controller_; }
    // The window title, kept up to date with the project path and the edited flag.
    const std::u16string& title() const { return title_; }

private:
    void loadState();
    void saveState();
    void updateTitle();

    const std::filesystem::path exeFolder_;
    std::shared_ptr<model::CratewrightModel> model_;
    std::shared_ptr<controller::CratewrightController> controller_;
    // Created after the controller, in this order, as they come: the main component, the
    // window's host with its root, the native window.
    std::u16string title_;
    std::vector<base::ScopedConnection> titleConnections_;
    MessageLoop loop_;
    std::vector<unsigned> signalSources_;
};

// Configures the log, starts the framework, runs the application and shuts down in order.
// `arguments` (the program's own name first) change nothing.
int applicationMain(const std::filesystem::path& programPath,
                    const std::vector<std::u16string>& arguments);

}  // namespace cw::app
