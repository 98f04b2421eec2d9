#include "controller/OrderedWorkPool.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace cw::controller {

namespace {

struct Slot {
    std::optional<ItemBytes> bytes;
    std::exception_ptr error;
    bool ready = false;
};

// What the workers and the consuming thread share, under the mutex.
class SharedState {
public:
    SharedState(std::size_t count, std::size_t inFlightLimit)
        : count_(count), inFlightLimit_(inFlightLimit) {}

    // Worker side: the next index to make, or none when the worker should end.
    std::optional<std::size_t> take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock,
                      [&] { return ending_ || !mayTake() || next_ - consumed_ < inFlightLimit_; });
        if (ending_ || !mayTake()) return std::nullopt;
        slots_.emplace_back();
        return next_++;
    }

    void deliver(std::size_t index, std::optional<ItemBytes> bytes, std::exception_ptr error) {
        {
            std::lock_guard lock(mutex_);
            Slot& slot = slots_[index - consumed_];
            slot.bytes = std::move(bytes);
            slot.error = std::move(error);
            slot.ready = true;
            if (slot.error) firstFailure_ = std::min(firstFailure_, index);
        }
        changed_.notify_all();
    }

    // Consumer side: waits for item `index` (the next one in order); none when cancelled.
    std::optional<Slot> await() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock,
                      [&] { return cancelled_ || (!slots_.empty() && slots_.front().ready); });
        if (cancelled_) return std::nullopt;
        Slot slot = std::move(slots_.front());
        slots_.pop_front();
        ++consumed_;
        lock.unlock();
        changed_.notify_all();
        return slot;
    }

    void cancel() {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
            ending_ = true;
        }
        changed_.notify_all();
    }

    void end() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
    }

private:
    // No item after one that failed is worth making.
    bool mayTake() const { return next_ < std::min(count_, firstFailure_ + 1); }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Slot> slots_;  // items next_ - slots_.size() .. next_ - 1
    std::size_t count_;
    std::size_t inFlightLimit_;
    std::size_t next_ = 0;
    std::size_t consumed_ = 0;
    std::size_t firstFailure_ = SIZE_MAX - 1;
    bool cancelled_ = false;
    bool ending_ = false;
};

}  // namespace

OrderedWorkPool::OrderedWorkPool(unsigned workers)
    : workers_(workers != 0 ? workers : std::max(1u, std::thread::hardware_concurrency())) {}

void OrderedWorkPool::run(std::size_t count, const Produce& produce, const Consume& consume,
                          std::stop_token stop) const {
    if (count == 0) {
        if (stop.stop_requested()) throw WorkCancelled();
        return;
    }
    // The item being consumed counts too: 2 x workers in all.
    SharedState state(count, std::size_t(workers_) * 2 - 1);
    std::stop_callback onStop(stop, [&] { state.cancel(); });

    auto work = [&] {
        while (const auto index = state.take()) {
            std::optional<ItemBytes> bytes;
            std::exception_ptr error;
            try {
                bytes = produce(*index);
            } catch (...) {
                error = std::current_exception();
            }
            state.deliver(*index, std::move(bytes), std::move(error));
        }
    };
    std::vector<std::jthread> threads;
    // Ends and joins the workers however run is left.
    struct Joiner {
        SharedState& state;
        std::vector<std::jthread>& threads;
        ~Joiner() {
            state.end();
            threads.clear();
        }
    } joiner{state, threads};
    const unsigned started = unsigned(std::min<std::size_t>(workers_, count));
    for (unsigned i = 0; i < started; ++i) threads.emplace_back(work);

    for (std::size_t index = 0; index < count; ++index) {
        std::optional<Slot> slot = state.await();
        if (!slot) throw WorkCancelled();
        if (slot->error) std::rethrow_exception(slot->error);
        consume(index, std::move(*slot->bytes));
    }
    // A stop requested while the last item was consumed still counts: nothing was committed.
    if (stop.stop_requested()) throw WorkCancelled();
}

}  // namespace cw::controller
