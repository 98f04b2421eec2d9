#pragma once

#include <boost/property_tree/ptree.hpp>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "base/Signal.h"
#include "tasks/Timer.h"

namespace cw::controller {

class CratewrightController;

// Keeps the state file up to date while the program runs, so a crash loses at most the last
// second: a change of the model arms a one-second timer (a timer already armed is left alone,
// so writes come at most once a second while changes go on), whose tick takes the state as a
// property tree on the UI thread and hands it to a writer thread, which prints and writes it
// through a replacement file. A newer state waiting replaces an older one not yet written.
class StateAutosave {
public:
    static constexpr int32_t kDelayMs = 1000;

    explicit StateAutosave(CratewrightController& controller);
    // Stops the timer and waits for a write in progress; a state not yet written is dropped
    // (closing writes the state itself).
    ~StateAutosave();
    StateAutosave(const StateAutosave&) = delete;
    StateAutosave& operator=(const StateAutosave&) = delete;

    // States handed to the writer and written so far (tests wait for these).
    uint64_t written() const;

private:
    void changed();
    void takeState();
    void writerLoop(std::stop_token stop);

    CratewrightController& controller_;
    const std::filesystem::path path_;
    tasks::Timer timer_;
    std::vector<base::ScopedConnection> connections_;

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<boost::property_tree::ptree> pending_;
    uint64_t written_ = 0;
    bool failing_ = false;
    std::jthread writer_;  // last: started after, and joined before, everything it uses
};

}  // namespace cw::controller
