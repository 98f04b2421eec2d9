#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/Signal.h"
#include "controller/BankGenerationOptions.h"
#include "tasks/ThreadCallback.h"
#include "ui/core/UIComponent.h"

namespace cw::controller {
class CratewrightController;
}
namespace cw::ui {
class Label;
class PopupHost;
class TextButton;
}  // namespace cw::ui

namespace cw::mainwindow {

class GenerationProgressBar;

// A modal popup that writes a bank on a worker thread and shows how far it has come: a bar,
// "Writing item 37 of 412", the file being written, elapsed and remaining time, and Cancel.
// Cancel (or Escape) asks the worker to stop; the popup closes once the worker has ended,
// whatever the outcome, and then emits `finished`.
class GenerationProgressPopup : public ui::UIComponent {
public:
    enum class Outcome { Running, Written, Cancelled, Failed };

    static constexpr float kWidth = 500;
    static constexpr float kHeight = 190;
    // Labels follow the progress at most this often, in milliseconds of the host's clock.
    static constexpr uint32_t kRefreshInterval = 50;

    static std::shared_ptr<GenerationProgressPopup> create();
    // Shows a new popup over the anchor's window and starts writing the bank at `path`.
    static std::shared_ptr<GenerationProgressPopup> show(
        const std::shared_ptr<ui::UIComponent>& anchor,
        std::shared_ptr<controller::CratewrightController> controller, std::filesystem::path path);

    GenerationProgressPopup();
    ~GenerationProgressPopup() override;

    void update() override;

    // Starts the worker; call once, on the user-interface thread.
    void start(std::shared_ptr<controller::CratewrightController> controller,
               std::filesystem::path path);
    // Asks the worker to stop; the popup stays until it has.
    void cancel();

    Outcome outcome() const { return outcome_; }
    // The failure's message, for Failed.
    const std::string& errorMessage() const { return errorMessage_; }
    const std::filesystem::path& path() const { return path_; }
    // The latest progress that reached the user-interface thread.
    const controller::BankProgress& progress() const { return shown_; }
    // Milliseconds of the host's clock since the start, frozen once finished.
    uint32_t elapsed() const;

    const std::shared_ptr<GenerationProgressBar>& bar() const { return bar_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Label>& fileLabel() const { return fileLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::TextButton>& cancelButton() const { return cancelButton_; }

    // Emitted once, on the user-interface thread, after the worker has ended.
    base::Signal<GenerationProgressPopup&> finished;

private:
    void build();
    void hookEscape(ui::PopupHost& host);
    // Runs on the user-interface thread when the worker reported.
    void takeReport();
    void refreshLabels();
    // Milliseconds of the host's clock; 0 while in no window.
    uint32_t hostNow() const;
    void finish();

    std::filesystem::path path_;
    Outcome outcome_ = Outcome::Running;
    std::string errorMessage_;
    controller::BankProgress shown_;
    uint32_t startTime_ = 0;
    uint32_t endTime_ = 0;
    uint32_t lastRefresh_ = 0;
    bool refreshed_ = false;
    bool cancelling_ = false;

    std::shared_ptr<GenerationProgressBar> bar_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Label> fileLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::TextButton> cancelButton_;
    base::ScopedConnection escape_;

    // Shared with the worker, under the mutex.
    std::mutex mutex_;
    controller::BankProgress latest_;
    bool workerDone_ = false;
    std::exception_ptr failure_;

    tasks::ThreadCallback report_;
    // Last, so that it is joined before anything it uses goes.
    std::jthread worker_;
};

}  // namespace cw::mainwindow
