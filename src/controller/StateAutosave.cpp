/*
 * Mirrors the model into the state file while the program runs. Every model signal that marks a
 * change calls changed(), which starts the timer unless it is already running, so a burst of
 * changes yields one snapshot per delay. The timer's tick builds the property tree on the thread
 * that owns the model and leaves it in pending_, replacing any state the writer has not taken yet.
 * The writer thread sleeps on wake_ until a state is pending or a stop is requested, takes the
 * state out under mutex_, and writes it outside the lock.
 */
#include "controller/StateAutosave.h"

#include <system_error>

#include "controller/CratewrightController.h"
#include "controller/JsonFile.h"
#include "controller/ProjectTree.h"
#include "log/Log.h"

namespace cw::controller {

StateAutosave::StateAutosave(CratewrightController& controller)
    : controller_(controller), path_(controller.stateFilePath()) {
    model::CratewrightModel& model = controller_.model();
    // The handlers ignore what changed, because any change leads to the same full snapshot.
    auto text = [this](model::ModelString&, const std::u16string&, const std::u16string&) {
        changed();
    };
    auto flag = [this](model::Parameter&, int32_t, int32_t) { changed(); };
    // The connections are kept in connections_, so clearing that vector disconnects every handler.
    for (model::ModelString* s :
         {&model.id(), &model.name(), &model.author(), &model.description()})
        connections_.emplace_back(s->changed().connect(text));
    connections_.emplace_back(model.autoId().valueChanged().connect(flag));
    connections_.emplace_back(model.edited().valueChanged().connect(flag));
    connections_.emplace_back(model.contentChanged().connect([this] { changed(); }));
    connections_.emplace_back(model.headerChanged().connect([this] { changed(); }));
    connections_.emplace_back(model.projectPathChanged().connect([this] { changed(); }));
    connections_.emplace_back(model.columnWidthsChanged().connect([this] { changed(); }));
    connections_.emplace_back(model.itemChanged().connect(
        [this](const std::shared_ptr<model::ContentItem>&) { changed(); }));
    timer_.signal().connect([this](tasks::Timer&) { takeState(); });
    writer_ = std::jthread([this](std::stop_token stop) { writerLoop(stop); });
}

StateAutosave::~StateAutosave() {
    // The timer and the signals are shut off first so no new state arrives; request_stop then
    // wakes the writer, which leaves once nothing is pending.
    timer_.stop();
    connections_.clear();
    writer_.request_stop();
    if (writer_.joinable()) writer_.join();
}

uint64_t StateAutosave::written() const {
    // written_ changes on the writer thread, so it is read under the lock.
    std::lock_guard lock(mutex_);
    return written_;
}

void StateAutosave::changed() {
    if (!timer_.isRunning()) timer_.start(kDelayMs, false);
}

// The tree is made here, where the model lives; printing and writing it (the slow part for a
// large bank) happen on the writer thread.
void StateAutosave::takeState() {
    boost::property_tree::ptree tree = ProjectTree::write(controller_.model(), true);
    {
        std::lock_guard lock(mutex_);
        // Overwrites any earlier state the writer has not taken, so only the newest one is
        // written.
        pending_ = std::move(tree);
    }
    wake_.notify_one();
}

void StateAutosave::writerLoop(std::stop_token stop) {
    for (;;) {
        std::optional<boost::property_tree::ptree> tree;
        {
            std::unique_lock lock(mutex_);
            // Returns false only when a stop is requested and nothing is pending, which ends the
            // thread.
            if (!wake_.wait(lock, stop, [this] { return pending_.has_value(); })) return;
            // Takes the state and leaves pending_ empty, so the next wait sleeps until a new tick.
            tree = std::exchange(pending_, std::nullopt);
        }
        bool ok = true;
        try {
            std::error_code ignored;
            // Errors creating the folder are ignored; any exception from the write itself is
            // caught below.
            std::filesystem::create_directories(path_.parent_path(), ignored);
            writeJsonFile(path_, *tree);
        } catch (const std::exception& e) {
            ok = false;
            std::lock_guard lock(mutex_);
            // Reported once per run of failures, not once a second.
            if (!failing_)
                log::logWarning(std::string("Unable to save Cratewright state: ") + e.what());
        }
        std::lock_guard lock(mutex_);
        // failing_ clears after a successful write, so the next failure is logged again; written_
        // counts failed writes as well.
        failing_ = !ok;
        ++written_;
    }
}

}  // namespace cw::controller
