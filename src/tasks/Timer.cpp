/*
 * Drives a GLib timeout source that holds the timer only weakly through a heap weak pointer.
 */
#include "tasks/Timer.h"

#include <glib.h>

#include <algorithm>

namespace cw::tasks {

namespace {

using WeakTarget = std::weak_ptr<MediatorCallback>;

gboolean onTick(gpointer data) {
    auto target = static_cast<WeakTarget*>(data)->lock();
    // An owner that has gone away removes its source.
    if (!target) return G_SOURCE_REMOVE;
    target->invoke();
    return G_SOURCE_CONTINUE;
}

void freeTarget(gpointer data) {
    // GLib calls this when the source is destroyed, to free the weak pointer.
    delete static_cast<WeakTarget*>(data);
}

}  // namespace

Timer::Timer() : mediator_(std::make_shared<OwnerMediator<Timer>>(*this)) {}

Timer::~Timer() {
    stop();
}

void Timer::start(int32_t intervalMs, bool repeating) {
    if (source_) return;
    repeating_ = repeating;
    // A negative interval is clamped to 0.
    source_ = g_timeout_source_new(static_cast<guint>(std::max(intervalMs, 0)));
    g_source_set_callback(source_, &onTick, new WeakTarget(mediator_), &freeTarget);
    g_source_attach(source_, nullptr);
}

void Timer::stop() {
    if (!source_) return;
    // Inside its own tick GLib keeps the source until the tick returns, then frees the target.
    g_source_destroy(source_);
    // Drops this object's reference after detaching the source.
    g_source_unref(source_);
    source_ = nullptr;
}

void Timer::invokeFromMediator() {
    // Stops before emitting, so one-shot slots may start it again.
    if (!repeating_) stop();
    signal_.emit(*this);
}

}  // namespace cw::tasks
