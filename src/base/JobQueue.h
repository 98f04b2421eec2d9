#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace cw::base {

// Parts of a piece of work that other threads may take on: a job posted here runs on a worker
// thread that serves the queue and is free, or else on the thread that waits for it. So a
// long task can spread over idle workers, and runs on its own thread alone when none is free.
class JobQueue {
public:
    struct Ticket;
    using TicketPtr = std::shared_ptr<Ticket>;

    // `parallelism`: how many threads serve the queue (a hint for how much to post ahead).
    // `posted` is called (without the queue's lock held) after each post, to wake the servers.
    explicit JobQueue(unsigned parallelism = 1, std::function<void()> posted = {});

    unsigned parallelism() const { return parallelism_; }
    void setParallelism(unsigned parallelism) { parallelism_ = parallelism; }
    void setPosted(std::function<void()> posted) { posted_ = std::move(posted); }

    TicketPtr post(std::function<void()> job);
    // Returns once the job has run, running queued jobs meanwhile; rethrows the job's failure.
    void wait(const TicketPtr& ticket);
    // Runs one queued job, if there is one; false when there was none.
    bool runOne();
    bool hasQueued() const;

private:
    void run(std::unique_lock<std::mutex>& lock);

    unsigned parallelism_;
    std::function<void()> posted_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::deque<TicketPtr> queued_;
};

// Jobs posted together; whatever happens to the poster, every one has ended before the group
// is destroyed, so jobs may refer to the poster's locals.
class JobGroup {
public:
    explicit JobGroup(JobQueue& queue) : queue_(queue) {}
    ~JobGroup();
    JobGroup(const JobGroup&) = delete;
    JobGroup& operator=(const JobGroup&) = delete;

    // The index of the job in the group.
    std::size_t post(std::function<void()> job);
    // Waits for job `index` (rethrowing its failure).
    void wait(std::size_t index);
    void waitAll();

private:
    JobQueue& queue_;
    std::vector<JobQueue::TicketPtr> tickets_;
};

}  // namespace cw::base
