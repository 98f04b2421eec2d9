/*
 * Runs posted jobs on whichever thread asks first. post appends a shared ticket under the mutex
 * and then calls the wake-up hook; servers call runOne, and wait runs queued jobs itself until its
 * own ticket is done. A job's exception is kept in its ticket and rethrown by wait. JobGroup keeps
 * its tickets and waits for each one in its destructor, swallowing failures there.
 */
#include "base/JobQueue.h"

namespace cw::base {

struct JobQueue::Ticket {
    std::function<void()> job;
    std::exception_ptr error;
    bool done = false;
};

JobQueue::JobQueue(unsigned parallelism, std::function<void()> posted)
    : parallelism_(parallelism), posted_(std::move(posted)) {}

JobQueue::TicketPtr JobQueue::post(std::function<void()> job) {
    auto ticket = std::make_shared<Ticket>();
    ticket->job = std::move(job);
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(ticket);
    }
    // Called after the lock is released, so the hook may call back into the queue.
    if (posted_) posted_();
    return ticket;
}

// Takes the first queued job and runs it without the lock; the lock is held again afterwards.
void JobQueue::run(std::unique_lock<std::mutex>& lock) {
    TicketPtr ticket = std::move(queued_.front());
    queued_.pop_front();
    lock.unlock();
    try {
        ticket->job();
    } catch (...) {
        ticket->error = std::current_exception();
    }
    // Destroys the job's captures before done is set, so they are gone by the time wait returns.
    ticket->job = nullptr;
    lock.lock();
    ticket->done = true;
    finished_.notify_all();
}

void JobQueue::wait(const TicketPtr& ticket) {
    std::unique_lock lock(mutex_);
    while (!ticket->done) {
        if (!queued_.empty())
            run(lock);
        else
            finished_.wait(lock);
    }
    if (ticket->error) std::rethrow_exception(ticket->error);
}

bool JobQueue::runOne() {
    std::unique_lock lock(mutex_);
    if (queued_.empty()) return false;
    run(lock);
    return true;
}

bool JobQueue::hasQueued() const {
    std::lock_guard lock(mutex_);
    return !queued_.empty();
}

JobGroup::~JobGroup() {
    for (const auto& ticket : tickets_) {
        try {
            queue_.wait(ticket);
        } catch (...) {
            // The poster is already on its way out with its own failure, or did not ask.
        }
    }
}

std::size_t JobGroup::post(std::function<void()> job) {
    tickets_.push_back(queue_.post(std::move(job)));
    return tickets_.size() - 1;
}

void JobGroup::wait(std::size_t index) {
    queue_.wait(tickets_[index]);
}

void JobGroup::waitAll() {
    for (const auto& ticket : tickets_) queue_.wait(ticket);
}

}  // namespace cw::base
