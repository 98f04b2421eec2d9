#pragma once

#include <cstdint>
#include <memory>

#include "base/Signal.h"
#include "tasks/MediatorCallback.h"

struct _GSource;

namespace cw::tasks {

// A timer on the user-interface thread's main context, repeating or firing once. Use it on the
// user-interface thread only; destroying it stops it.
class Timer {
public:
    using TickSignal = base::Signal<Timer&>;

    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Does nothing while the timer runs.
    void start(int32_t intervalMs, bool repeating);
    void stop();
    bool isRunning() const { return source_ != nullptr; }

    // A one-shot timer has stopped before its slots run, so they may start it again.
    TickSignal& signal() { return signal_; }

private:
    friend class OwnerMediator<Timer>;
    void invokeFromMediator();

    TickSignal signal_;
    bool repeating_ = false;
    _GSource* source_ = nullptr;
    std::shared_ptr<MediatorCallback> mediator_;
};

}  // namespace cw::tasks
