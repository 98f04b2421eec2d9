#pragma once

#include <boost/property_tree/ptree.hpp>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "tasks/ThreadCallback.h"

namespace cw::app {

// Reads and parses the state file on a thread of its own, so the window can show its first
// frame while a long list is read, and hands the result to the user-interface thread, once.
// Create and destroy it on the user-interface thread; destroying it waits for the read to end
// and drops a result not yet handed over.
class StateLoader {
public:
    struct Result {
        // None when there is no file or it cannot be opened.
        std::optional<boost::property_tree::ptree> tree;
        // The parser's failure, if any.
        std::exception_ptr error;
    };
    using Done = std::function<void(Result)>;

    StateLoader(std::filesystem::path path, Done done);
    ~StateLoader();
    StateLoader(const StateLoader&) = delete;
    StateLoader& operator=(const StateLoader&) = delete;

private:
    void deliver();

    Done done_;
    Result result_;
    tasks::ThreadCallback arrived_;
    std::jthread reader_;
};

}  // namespace cw::app
