#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace cw::app {

// One piece of process-wide set-up: started by the first framework start, stopped by the stop
// that brings the count back to zero.
struct FrameworkStep {
    std::string name;
    std::function<void()> start;
    std::function<void()> stop;  // may be empty
};

// The process-wide machinery as a counted pair: start may be called several times, only the first
// call does the work, and only the last matching stop undoes it (steps in reverse order). Start
// and stop run under one recursive lock, so a step may itself start or stop the framework.
class Framework {
public:
    explicit Framework(std::vector<FrameworkStep> steps);
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // The program's framework, with standardSteps().
    static Framework& instance();

    // When a step throws, the steps already started are stopped again and the exception passes
    // on; the count is then unchanged.
    void start();
    // A stop without a matching start does nothing.
    void stop();
    int count() const;

    // Starts the framework for the life of the object.
    class Scope {
    public:
        explicit Scope(Framework& framework = instance()) : framework_(framework) {
            framework_.start();
        }
        ~Scope() { framework_.stop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Framework& framework_;
    };

private:
    void stopSteps(size_t startedCount);

    const std::vector<FrameworkStep> steps_;
    mutable std::recursive_mutex mutex_;
    int count_ = 0;
};

// The steps of the program's framework, in start order.
std::vector<FrameworkStep> standardSteps();

}  // namespace cw::app
