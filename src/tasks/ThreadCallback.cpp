/*
 * Posts a weak hop to the user-interface thread and coalesces repeated requests through a pending
 * flag.
 */
#include "tasks/ThreadCallback.h"

#include "tasks/UiThread.h"

namespace cw::tasks {

ThreadCallback::ThreadCallback()
    : mediator_(std::make_shared<OwnerMediator<ThreadCallback>>(*this)) {
    prepareUiThreadQueue();
    // Connected first, so the request clears before other slots run.
    signal_.connect([this](ThreadCallback&) { pending_.store(0); });
}

ThreadCallback::~ThreadCallback() = default;

void ThreadCallback::requestCallback() {
    // Only the request that flips the flag from 0 posts a hop.
    if (pending_.exchange(1) == 0) runOnUiThread(mediator_);
}

}  // namespace cw::tasks
