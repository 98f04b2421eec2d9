#pragma once

#include <stop_token>
#include <thread>

namespace cw::cli {

// Turns Ctrl+C (SIGINT) into a stop request while it lives, so that long work can end cleanly
// instead of the process dying half-way. Make it before starting other threads: they inherit
// the blocked signal, and a thread of its own waits for it.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    std::stop_token token() const { return stop_.get_token(); }
    bool interrupted() const { return stop_.stop_requested(); }

private:
    void watch();

    std::stop_source stop_;
    int signalFd_ = -1;
    int wakeFd_ = -1;
    bool active_ = false;
    std::jthread watcher_;
};

}  // namespace cw::cli
