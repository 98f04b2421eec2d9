#pragma once

#include <cstddef>
#include <memory>

#include "tasks/MediatorCallback.h"

namespace cw::tasks {

// The user-interface thread is the thread that iterates GLib's default main context (the GTK
// main loop does). Any thread may queue a target here; the next iteration of that context calls
// its invoke() on the user-interface thread, unless the target has died by then.
void runOnUiThread(std::weak_ptr<MediatorCallback> target);

// Targets queued and not yet handled, dead ones included.
size_t queuedUiThreadCallbacks();

}  // namespace cw::tasks
