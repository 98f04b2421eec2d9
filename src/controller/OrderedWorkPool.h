#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "base/JobQueue.h"
#include "base/SpillBuffer.h"

namespace cw::controller {

// One item's bytes as its producer made them, without a copy into a common type; a large
// encoded sample may lie in a temporary file.
using ItemBytes = std::variant<std::string, std::vector<std::uint8_t>, base::SpillBuffer>;

// Thrown when the stop token given to OrderedWorkPool::run was triggered.
class WorkCancelled : public std::runtime_error {
public:
    WorkCancelled() : std::runtime_error("Cancelled") {}
};

// Makes items 0 .. count-1 on a pool of worker threads and hands them to the caller's thread
// strictly in index order. At most two items per worker are made but not yet handed over, so
// the memory held does not grow with the number of items. A worker stays while items are being
// made, to run the jobs they post to helpers(). With one worker, the caller's thread makes the
// items itself, one at a time: handing each item from one thread to the other cost more than a
// short item's encoding.
class OrderedWorkPool {
public:
    // Runs on a worker; may throw.
    using Produce = std::function<ItemBytes(std::size_t index)>;
    // Runs on the thread that called run(), in index order; may throw.
    using Consume = std::function<void(std::size_t index, ItemBytes&& bytes)>;

    // `workers` threads; 0 takes one per core.
    explicit OrderedWorkPool(unsigned workers);

    unsigned workers() const { return workers_; }
    // Jobs that an item being made posts here are taken on by the workers that are free (before
    // they start a new item), so one long item can spread over all of them.
    base::JobQueue& helpers() const { return helpers_; }
    // During run(): whether jobs posted now would find another worker to run them soon, that
    // is, whether one waits for work or every item has been taken.
    bool helpAtHand() const { return workers_ > 1 && (idle_ > 0 || allTaken_); }

    // Returns when every item was consumed. When an item fails (in produce or consume), no item
    // after it is consumed and the failure of the first failing item in index order is
    // rethrown. When `stop` is requested, the workers finish the item each has in hand, take no
    // more, and run throws WorkCancelled. Every worker has ended when run returns or throws.
    void run(std::size_t count, const Produce& produce, const Consume& consume,
             std::stop_token stop = {}) const;

private:
    void runOnThisThread(std::size_t count, const Produce& produce, const Consume& consume,
                         std::stop_token stop) const;

    unsigned workers_;
    mutable base::JobQueue helpers_;
    mutable std::atomic<unsigned> idle_ = 0;
    mutable std::atomic<bool> allTaken_ = false;
};

}  // namespace cw::controller
