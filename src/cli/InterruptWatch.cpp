/*
 * Blocks SIGINT for the calling thread and reads it through a signalfd on a watcher thread, which
 * turns each delivered interrupt into a stop request. An eventfd lets the destructor wake that
 * thread and end it. If any setup step fails, the watch stays inactive and the signal keeps its
 * default handling.
 */
#include "cli/InterruptWatch.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>

namespace cw::cli {

namespace {

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    const sigset_t set = interruptSet();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    signalFd_ = signalfd(-1, &set, SFD_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (signalFd_ < 0 || wakeFd_ < 0) {
        // Without the watch, Ctrl+C keeps its usual effect.
        if (signalFd_ >= 0) close(signalFd_);
        if (wakeFd_ >= 0) close(wakeFd_);
        signalFd_ = wakeFd_ = -1;
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    active_ = true;
    watcher_ = std::jthread([this] { watch(); });
}

InterruptWatch::~InterruptWatch() {
    if (!active_) return;
    const std::uint64_t one = 1;
    // Writing to the eventfd makes poll report it, which is the watcher's cue to return before the
    // descriptors are closed.
    [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    watcher_.join();
    close(signalFd_);
    close(wakeFd_);
    // An interrupt that came in after the work ended still ends the process as usual.
    const sigset_t set = interruptSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void InterruptWatch::watch() {
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    while (true) {
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents != 0) return;
        if (fds[0].revents != 0) {
            signalfd_siginfo info;
            if (read(signalFd_, &info, sizeof info) == sizeof info) stop_.request_stop();
        }
    }
}

}  // namespace cw::cli
