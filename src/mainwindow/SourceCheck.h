#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/ContentItem.h"
#include "tasks/ThreadCallback.h"

namespace cw::mainwindow {

// Opens items' source files on a thread of its own and hands the answers to the user-interface
// thread, so that checking a long list (on a slow or network disk, say) never holds up a frame.
// Lists are checked in the order given, each answered once, whole. Create, use and destroy it
// on the user-interface thread; destroying it stops the thread and drops answers not handed
// over.
class SourceCheck {
public:
    struct Source {
        // Not used on the checking thread, only handed back.
        std::weak_ptr<model::ContentItem> item;
        std::filesystem::path path;
        // The errno of opening the file, 0 when it opens; set by the check.
        int error = 0;
    };
    using Answer = std::function<void(std::vector<Source>)>;

    explicit SourceCheck(Answer answer);
    ~SourceCheck();
    SourceCheck(const SourceCheck&) = delete;
    SourceCheck& operator=(const SourceCheck&) = delete;

    void check(std::vector<Source> sources);
    // Whether a list is being checked or waits to be handed over.
    bool busy() const;

private:
    void run(std::stop_token stop);
    void handOver();

    Answer answer_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::vector<Source>> waiting_;
    std::deque<std::vector<Source>> answered_;
    std::size_t checking_ = 0;
    tasks::ThreadCallback arrived_;
    std::jthread thread_;
};

}  // namespace cw::mainwindow
