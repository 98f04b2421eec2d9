#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <thread>

namespace cw::tasks::test {

// Runs everything the user-interface thread's main context has ready.
inline void runPendingUiWork() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// Runs the main context until `done` holds; false when ten seconds pass first.
inline bool runUiUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace cw::tasks::test
