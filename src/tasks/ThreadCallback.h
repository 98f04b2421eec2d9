#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/Signal.h"
#include "tasks/MediatorCallback.h"

namespace cw::tasks {

// A callback that any thread may request and that then runs once on the user-interface thread.
// Requests made before it runs coalesce into that one run; a request made while it runs (by a
// slot or another thread) gives one more run. Destroying the object cancels a run not yet made.
// Create and destroy it on the user-interface thread.
class ThreadCallback {
public:
    using CallbackSignal = base::Signal<ThreadCallback&>;

    ThreadCallback();
    ~ThreadCallback();
    ThreadCallback(const ThreadCallback&) = delete;
    ThreadCallback& operator=(const ThreadCallback&) = delete;

    // Any thread.
    void requestCallback();
    bool isPending() const { return pending_.load() != 0; }

    // Slots run on the user-interface thread, after the request has been cleared.
    CallbackSignal& signal() { return signal_; }

private:
    friend class OwnerMediator<ThreadCallback>;
    void invokeFromMediator() { signal_.emit(*this); }

    CallbackSignal signal_;
    std::atomic<int32_t> pending_{0};
    std::shared_ptr<MediatorCallback> mediator_;
};

}  // namespace cw::tasks
