#pragma once

#include <cstddef>
#include <memory>

#include "tasks/MediatorCallback.h"

namespace cw::tasks {

// The user-interface thread is the thread that iterates GLib's default main context (the GTK
// main loop does). Any thread may queue a target here; the next iteration of that context calls
// its invoke() on the user-interface thread, unless the target has died by then.
void runOnUiThread(std::weak_ptr<MediatorCallback> target);

// Sets up the queue's GLib source on the calling thread, which must be the user-interface
// thread. Objects that hop threads call it when they are made, so that no worker thread is the
// first to touch the main context.
void prepareUiThreadQueue();

// Targets queued and not yet handled, dead ones included.
size_t queuedUiThreadCallbacks();

}  // namespace cw::tasks
