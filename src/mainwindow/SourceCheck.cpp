/*
 * check queues a list under mutex_, counts it in checking_ and wakes the worker thread. run takes
 * the lists in order and fills each Source's error while the lock is released. It then moves the
 * list to answered_ and asks arrived_ for a callback. handOver, connected to that callback, passes
 * every answered list to answer_ and only then lowers checking_. So busy stays true from check
 * until the answer has been delivered.
 */
#include "mainwindow/SourceCheck.h"

#include <utility>

#include "controller/SourceAccess.h"

namespace cw::mainwindow {

SourceCheck::SourceCheck(Answer answer) : answer_(std::move(answer)) {
    arrived_.signal().connect([this](tasks::ThreadCallback&) { handOver(); });
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

SourceCheck::~SourceCheck() {
    // Requesting stop before join wakes the wait in run through its stop token. A list that is
    // partly checked is abandoned at its next source and never answered.
    thread_.request_stop();
    thread_.join();
}

void SourceCheck::check(std::vector<Source> sources) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(sources));
        ++checking_;
    }
    wake_.notify_one();
}

bool SourceCheck::busy() const {
    std::lock_guard lock(mutex_);
    return checking_ > 0;
}

void SourceCheck::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) {
        std::vector<Source> sources = std::move(waiting_.front());
        waiting_.pop_front();
        // The lock is released while files are opened, so check and busy do not wait on slow
        // disks.
        lock.unlock();
        for (Source& source : sources) {
            if (stop.stop_requested()) return;
            source.error = controller::openErrorOf(source.path);
        }
        lock.lock();
        answered_.push_back(std::move(sources));
        arrived_.requestCallback();
    }
}

void SourceCheck::handOver() {
    for (;;) {
        std::vector<Source> sources;
        {
            std::lock_guard lock(mutex_);
            if (answered_.empty()) return;
            sources = std::move(answered_.front());
            answered_.pop_front();
            --checking_;
        }
        answer_(std::move(sources));
    }
}

}  // namespace cw::mainwindow
