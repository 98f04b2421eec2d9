/*
 * Wraps GLib's main loop, with quits posted as idle sources on the default main context. Each
 * posted quit holds a share of the loop's state, so it stays valid after the MessageLoop is
 * destroyed; the alive flag then turns it into a no-op.
 */
#include "app/MessageLoop.h"

#include <glib.h>

#include <atomic>

namespace cw::app {

struct MessageLoop::State {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    std::atomic<bool> alive{true};
    int code = 0;

    ~State() { g_main_loop_unref(loop); }
};

namespace {

struct QuitMessage {
    std::shared_ptr<MessageLoop::State> state;
    int code;
};

gboolean deliverQuit(gpointer data) {
    auto* message = static_cast<QuitMessage*>(data);
    if (message->state->alive) {
        message->state->code = message->code;
        g_main_loop_quit(message->state->loop);
    }
    // Removing the source after one dispatch makes each quit act once.
    return G_SOURCE_REMOVE;
}

// The source's destroy notification frees the message whether or not it was ever dispatched.
void deleteQuit(gpointer data) {
    delete static_cast<QuitMessage*>(data);
}

}  // namespace

MessageLoop::MessageLoop() : state_(std::make_shared<State>()) {}

// A quit still waiting in the context finds the loop gone and does nothing.
MessageLoop::~MessageLoop() {
    state_->alive = false;
}

int MessageLoop::run() {
    g_main_loop_run(state_->loop);
    return state_->code;
}

void MessageLoop::quit(int code) {
    GSource* source = g_idle_source_new();
    g_source_set_callback(source, deliverQuit, new QuitMessage{state_, code}, deleteQuit);
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

}  // namespace cw::app
