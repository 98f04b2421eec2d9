#pragma once

#include <memory>

namespace cw::app {

// The program's message loop: GLib's main loop on the default main context, run by the main
// (user-interface) thread.
class MessageLoop {
public:
    MessageLoop();
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // Handles events until a quit arrives; returns the quit's code.
    int run();

    // Posts a quit: the loop ends once the events already waiting have been handled. A quit
    // posted before run() ends the next run. Safe from any thread.
    void quit(int code);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace cw::app
