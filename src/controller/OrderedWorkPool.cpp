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
    SharedState(std::size_t count, std::size_t inFlightLimit, std::atomic<unsigned>& idle,
                std::atomic<bool>& allTaken)
        : count_(count), inFlightLimit_(inFlightLimit), idle_(idle), allTaken_(allTaken) {}

    enum class Next { Job, Item, End };

    // Worker side: what to do next; `index` is the item to make for Next::Item.
    Next take(std::size_t& index, const base::JobQueue& helpers) {
        std::unique_lock lock(mutex_);
        ++idle_;
        changed_.wait(lock, [&] {
            return ending_ || helpers.hasQueued() ||
                   (mayTake() ? next_ - consumed_ < inFlightLimit_ : making_ == 0);
        });
        --idle_;
        if (ending_) return Next::End;
        if (helpers.hasQueued()) return Next::Job;
        if (!mayTake()) return Next::End;
        slots_.emplace_back();
        ++making_;
        index = next_++;
        if (!mayTake()) allTaken_ = true;
        return Next::Item;
    }

    // Wakes the workers for a job posted to the helpers.
    void jobPosted() {
        { std::lock_guard lock(mutex_); }
        changed_.notify_all();
    }

    void deliver(std::size_t index, std::optional<ItemBytes> bytes, std::exception_ptr error) {
        {
            std::lock_guard lock(mutex_);
            Slot& slot = slots_[index - consumed_];
            slot.bytes = std::move(bytes);
            slot.error = std::move(error);
            slot.ready = true;
            --making_;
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
    std::atomic<unsigned>& idle_;  // workers waiting in take()
    std::atomic<bool>& allTaken_;
    std::size_t next_ = 0;
    std::size_t consumed_ = 0;
    std::size_t making_ = 0;  // items taken but not delivered
    std::size_t firstFailure_ = SIZE_MAX - 1;
    bool cancelled_ = false;
    bool ending_ = false;
};

}  // namespace

OrderedWorkPool::OrderedWorkPool(unsigned workers)
    : workers_(workers != 0 ? workers : std::max(1u, std::thread::hardware_concurrency())),
      helpers_(workers_) {}

void OrderedWorkPool::run(std::size_t count, const Produce& produce, const Consume& consume,
                          std::stop_token stop) const {
    if (count == 0) {
        if (stop.stop_requested()) throw WorkCancelled();
        return;
    }
    if (workers_ == 1) {
        runOnThisThread(count, produce, consume, stop);
        return;
    }
    // The item being consumed counts too: 2 x workers in all.
    idle_ = 0;
    allTaken_ = false;
    SharedState state(count, std::size_t(workers_) * 2 - 1, idle_, allTaken_);
    std::stop_callback onStop(stop, [&] { state.cancel(); });

    helpers_.setParallelism(workers_);
    helpers_.setPosted([&] { state.jobPosted(); });
    struct Unhook {
        base::JobQueue& helpers;
        ~Unhook() { helpers.setPosted({}); }
    } unhook{helpers_};
    auto work = [&] {
        std::size_t index = 0;
        for (SharedState::Next next;
             (next = state.take(index, helpers_)) != SharedState::Next::End;) {
            if (next == SharedState::Next::Job) {
                helpers_.runOne();
                continue;
            }
            std::optional<ItemBytes> bytes;
            std::exception_ptr error;
            try {
                bytes = produce(index);
            } catch (...) {
                error = std::current_exception();
            }
            state.deliver(index, std::move(bytes), std::move(error));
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
    // Every worker, even for fewer items: they help with the items' jobs.
    for (unsigned i = 0; i < workers_; ++i) threads.emplace_back(work);

    for (std::size_t index = 0; index < count; ++index) {
        std::optional<Slot> slot = state.await();
        if (!slot) throw WorkCancelled();
        if (slot->error) std::rethrow_exception(slot->error);
        consume(index, std::move(*slot->bytes));
    }
    // A stop requested while the last item was consumed still counts: nothing was committed.
    if (stop.stop_requested()) throw WorkCancelled();
}

void OrderedWorkPool::runOnThisThread(std::size_t count, const Produce& produce,
                                      const Consume& consume, std::stop_token stop) const {
    for (std::size_t index = 0; index < count; ++index) {
        if (stop.stop_requested()) throw WorkCancelled();
        ItemBytes bytes = produce(index);
        if (stop.stop_requested()) throw WorkCancelled();
        consume(index, std::move(bytes));
    }
    if (stop.stop_requested()) throw WorkCancelled();
}

}  // namespace cw::controller
