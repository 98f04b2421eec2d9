#include "tasks/UiThread.h"

#include <glib.h>

#include <mutex>
#include <vector>

namespace cw::tasks {

namespace {

// One GLib source on the default main context carries every queued target. Other threads only
// touch the queue under the mutex and mark the source ready, which wakes the context.
class UiThreadQueue {
public:
    static UiThreadQueue& instance() {
        static UiThreadQueue queue;
        return queue;
    }

    void post(std::weak_ptr<MediatorCallback> target) {
        std::lock_guard lock(mutex_);
        targets_.push_back(std::move(target));
        g_source_set_ready_time(source_, 0);
    }

    size_t size() {
        std::lock_guard lock(mutex_);
        return targets_.size();
    }

    UiThreadQueue(const UiThreadQueue&) = delete;
    UiThreadQueue& operator=(const UiThreadQueue&) = delete;

private:
    UiThreadQueue() {
        static GSourceFuncs funcs = {nullptr, nullptr, &dispatch, nullptr, nullptr, nullptr};
        source_ = g_source_new(&funcs, sizeof(GSource));
        g_source_set_name(source_, "cratewright ui-thread callbacks");
        // Deliveries keep flowing while a callback runs a nested loop (a modal dialog).
        g_source_set_can_recurse(source_, TRUE);
        g_source_attach(source_, nullptr);
    }

    ~UiThreadQueue() {
        g_source_destroy(source_);
        g_source_unref(source_);
    }

    static gboolean dispatch(GSource*, GSourceFunc, gpointer) {
        instance().runQueued();
        return G_SOURCE_CONTINUE;
    }

    void runQueued() {
        std::vector<std::weak_ptr<MediatorCallback>> batch;
        {
            std::lock_guard lock(mutex_);
            g_source_set_ready_time(source_, -1);
            batch.swap(targets_);
        }
        for (auto& weakTarget : batch) {
            if (auto target = weakTarget.lock()) target->invoke();
            weakTarget.reset();
        }
    }

    std::mutex mutex_;
    std::vector<std::weak_ptr<MediatorCallback>> targets_;
    GSource* source_ = nullptr;
};

}  // namespace

void runOnUiThread(std::weak_ptr<MediatorCallback> target) {
    UiThreadQueue::instance().post(std::move(target));
}

void prepareUiThreadQueue() {
    UiThreadQueue::instance();
}

size_t queuedUiThreadCallbacks() {
    return UiThreadQueue::instance().size();
}

}  // namespace cw::tasks
