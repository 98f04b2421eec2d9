/*
 * Runs bank generation on a std::jthread and mirrors its progress in a modal popup. The worker
 * stores each report, and at the end its done flag and any exception, in fields under mutex_, then
 * asks report_ for a callback. takeReport copies them on the user-interface thread into shown_,
 * refreshes the labels at most every kRefreshInterval milliseconds, and calls finish once the
 * worker is done. update keeps requesting frames while running so the elapsed time moves between
 * reports. finish joins the worker, turns the exception into an Outcome, removes the popup and
 * emits finished; cancel only requests a stop.
 */
#include "mainwindow/GenerationProgressPopup.h"

#include <cstdio>

#include "base/TextConversion.h"
#include "controller/BankGenerationCancelled.h"
#include "controller/CratewrightController.h"
#include "mainwindow/ChangePopupLayout.h"
#include "mainwindow/GenerationProgressBar.h"
#include "ui/core/KeyEvent.h"
#include "ui/core/UI.h"
#include "ui/input/KeyCodes.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/ListContainer.h"
#include "ui/widgets/PopupHost.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {
namespace fs = std::filesystem;

namespace {

// Minutes and seconds, "1:05"; hours only when needed, "1:02:03".
std::u16string duration(uint32_t milliseconds) {
    // Integer division drops the partial second: 65999 ms shows as 1:05, and 3723000 ms as
    // 1:02:03.
    const uint32_t seconds = milliseconds / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return base::toUtf16(std::string_view(text));
}

std::shared_ptr<ui::Label> addLine(ui::UIComponent& parent) {
    auto label = std::make_shared<ui::Label>();
    // Markup is off so file names show exactly as they are; long lines are elided rather than
    // wrapped.
    label->setMarkupEnabled(false);
    label->setOverflow(ui::Label::Overflow::Elide);
    label->setHorizontalAlignment(ui::Alignment::Stretch);
    parent.addChild(label);
    return label;
}

}  // namespace

// build calls weak_from_this, which is empty until a shared_ptr owns the object, so building
// happens here after make_shared and not in the constructor.
std::shared_ptr<GenerationProgressPopup> GenerationProgressPopup::create() {
    auto popup = std::make_shared<GenerationProgressPopup>();
    popup->build();
    return popup;
}

std::shared_ptr<GenerationProgressPopup> GenerationProgressPopup::show(
    const std::shared_ptr<ui::UIComponent>& anchor,
    std::shared_ptr<controller::CratewrightController> controller, fs::path path) {
    auto popup = create();
    // Modal: no click-through and no closing on an outside press; Escape cancels instead.
    auto host = ui::showPopup(anchor, popup, 0, 0);
    // Only a popup that got a host has Escape hooked.
    if (host) popup->hookEscape(*host);
    // Started after showing, so startTime_ reads the host's clock; without a host hostNow gives 0.
    popup->start(std::move(controller), std::move(path));
    return popup;
}

GenerationProgressPopup::GenerationProgressPopup() = default;

GenerationProgressPopup::~GenerationProgressPopup() {
    // Still running when the window goes: stop the worker and wait for it.
    worker_.request_stop();
}

void GenerationProgressPopup::build() {
    using namespace ui;
    changepopup::stylePopup(*this, kWidth, kHeight);

    auto column = std::make_shared<ListContainer>(ListContainer::Vertical);
    column->setHorizontalAlignment(Alignment::Stretch);
    column->setVerticalAlignment(Alignment::Start);
    column->setPadding(24, 24, 0, 24);
    column->setSpacing(8);
    addChild(column);

    auto title = addLine(*column);
    title->setText(u"Generating bank");
    // The title names the popup for assistive tools.
    setAccessibleLabel(title);
    bar_ = std::make_shared<GenerationProgressBar>();
    column->addChild(bar_);
    countLabel_ = addLine(*column);
    fileLabel_ = addLine(*column);
    timeLabel_ = addLine(*column);

    cancelButton_ = TextButton::create(u"Cancel");
    cancelButton_->setAccentStyle(*this);
    cancelButton_->setFocusableWhenEnabled(true);
    cancelButton_->setFixedSize(65, 24);
    cancelButton_->innerRow()->setHorizontalAlignment(Alignment::Center);
    cancelButton_->setHorizontalAlignment(Alignment::End);
    cancelButton_->setVerticalAlignment(Alignment::End);
    cancelButton_->setMargins(0, 0, 20, 24);
    cancelButton_->clicked().connect([this](UIComponent&, MouseEvent&) { cancel(); },
                                     weak_from_this());
    addChild(cancelButton_);

    // takeReport reads only the newest state, so however many requests end in one callback, only
    // intermediate values are skipped.
    report_.signal().connect([this](tasks::ThreadCallback&) { takeReport(); });
}

void GenerationProgressPopup::hookEscape(ui::PopupHost& host) {
    // The host's own closing on Escape is turned off so Escape goes through cancel and the popup
    // stays until the worker ends.
    host.setClosesOnEscape(false);
    escape_ = host.keySignal(ui::KeyEvent::KeyDown, ui::UIComponent::kBubbling)
                  .connect([this](ui::KeyEvent& e) {
                      // Events already handled or no longer propagating, and keys other than
                      // Escape, are left alone.
                      if (!e.propagates || e.handled || e.keyCode != ui::key::kEscape) return;
                      e.handled = true;
                      cancel();
                  });
}

void GenerationProgressPopup::start(std::shared_ptr<controller::CratewrightController> controller,
                                    fs::path path) {
    // path_ is set before the thread starts; the worker reads it without the lock, so it must not
    // change afterwards.
    path_ = std::move(path);
    startTime_ = hostNow();
    lastRefresh_ = startTime_;
    // Before any report the labels read "Preparing..." and "Elapsed 0:00".
    refreshLabels();
    worker_ = std::jthread([this, controller = std::move(controller)](std::stop_token stop) {
        controller::BankGenerationOptions options;
        // The stop token goes into the options, so cancel and the destructor's request_stop reach
        // the generator.
        options.stop = stop;
        // Runs on the worker thread: it only stores the report under the lock and wakes the
        // user-interface thread, touching no widget.
        options.progress = [this](const controller::BankProgress& progress) {
            {
                std::lock_guard lock(mutex_);
                latest_ = progress;
            }
            report_.requestCallback();
        };
        // Every exception, the cancellation one included, is carried to finish instead of leaving
        // the thread, where it would call std::terminate.
        std::exception_ptr failure;
        try {
            controller->generateBank(path_, options);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            workerDone_ = true;
            failure_ = failure;
        }
        report_.requestCallback();
    });
    // Starts the per-frame update loop that keeps the elapsed time moving.
    requestUpdate();
}

void GenerationProgressPopup::cancel() {
    // Nothing happens once finished or when a stop was already requested.
    if (outcome_ != Outcome::Running || cancelling_) return;
    cancelling_ = true;
    worker_.request_stop();
    // The button is disabled and the label turns to "Cancelling..." at once, without waiting for
    // the next report.
    cancelButton_->setEnabled(false);
    refreshLabels();
}

uint32_t GenerationProgressPopup::hostNow() const {
    const auto h = host();
    return h ? h->now() : 0;
}

uint32_t GenerationProgressPopup::elapsed() const {
    // While running, it counts from startTime_ to now; afterwards it stays at endTime_: start 1000
    // and now 66000 give 65000, shown as 1:05.
    return (outcome_ == Outcome::Running ? hostNow() : endTime_) - startTime_;
}

void GenerationProgressPopup::takeReport() {
    bool done = false;
    {
        std::lock_guard lock(mutex_);
        // The copy is made under the lock so the worker can go on writing latest_ while the labels
        // are built from shown_.
        shown_ = latest_;
        done = workerDone_;
    }
    // A finished worker skips the label refresh, as finish removes the popup.
    if (done) return finish();
    // Refreshes are throttled to kRefreshInterval, except that until a report with a nonzero item
    // count has been shown, every report refreshes, so real numbers replace "Preparing..." at
    // once.
    if (hostNow() - lastRefresh_ >= kRefreshInterval || !refreshed_) refreshLabels();
}

void GenerationProgressPopup::update() {
    UIComponent::update();
    // Once finished, no further frames are requested.
    if (outcome_ != Outcome::Running) return;
    // The time goes on between reports; the labels catch up with the latest one.
    if (hostNow() - lastRefresh_ >= kRefreshInterval) refreshLabels();
    // Asking for the next frame makes this run every frame while the worker runs.
    requestUpdate();
}

void GenerationProgressPopup::refreshLabels() {
    lastRefresh_ = hostNow();
    // Only a shown report with items counts as refreshed for the throttle in takeReport.
    refreshed_ = shown_.itemsTotal > 0;
    const size_t total = shown_.itemsTotal;
    const size_t done = shown_.itemsDone;
    // The bar and the time left follow the bytes to encode: a few long samples take as long
    // as many short ones.
    const double work = double(shown_.workTotal);
    const double worked = double(shown_.workDone);
    // Fraction of bytes done: 3 MB of 12 MB gives 0.25; no work total yet gives an empty bar.
    bar_->setFraction(work > 0 ? float(worked / work) : 0.0f);
    if (cancelling_)
        countLabel_->setText(u"Cancelling...");
    else if (total)
        countLabel_->setText(u"Writing item " +
                             base::toUtf16(std::to_string(std::min(done + 1, total))) + u" of " +
                             base::toUtf16(std::to_string(total)));
    else
        countLabel_->setText(u"Preparing...");
    fileLabel_->setText(shown_.currentFile.filename().u16string());
    const uint32_t spent = elapsed();
    std::u16string times = u"Elapsed " + duration(spent);
    // The time left is a linear extrapolation by bytes, shown once some bytes are done and items
    // remain: 10 s spent on 2 MB of 8 MB leaves 6 MB at 5 s per MB, about 0:30.
    if (worked > 0 && done < total) {
        const double perByte = double(spent) / worked;
        times += u", about " + duration(uint32_t(perByte * (work - worked))) + u" remaining";
    }
    timeLabel_->setText(times);
}

void GenerationProgressPopup::finish() {
    // A second call, or one after finishing, does nothing.
    if (outcome_ != Outcome::Running) return;
    // Removing the popup from its parent or emitting finished may drop every other owner; this
    // reference keeps the popup alive until the method returns.
    const auto self = shared_from_this();
    // The worker has already set workerDone_, so the join waits only for its last steps.
    worker_.join();
    endTime_ = hostNow();
    std::exception_ptr failure;
    {
        std::lock_guard lock(mutex_);
        failure = failure_;
    }
    // Written unless an exception came back; rethrowing sorts it: the cancellation type means
    // Cancelled, anything else Failed with its message, or "Unknown error" when it is no
    // std::exception.
    outcome_ = Outcome::Written;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const controller::BankGenerationCancelled&) {
            outcome_ = Outcome::Cancelled;
        } catch (const std::exception& e) {
            outcome_ = Outcome::Failed;
            errorMessage_ = e.what();
        } catch (...) {
            outcome_ = Outcome::Failed;
            errorMessage_ = "Unknown error";
        }
    }
    // Escape no longer reaches cancel once the popup is gone.
    escape_.disconnect();
    removeFromParent();
    // Emitted last, after the outcome and message are set, so listeners can read them.
    finished.emit(*this);
}

}  // namespace cw::mainwindow
