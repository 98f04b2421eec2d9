/*
 * Checks that run returns the code given to quit, whether quit comes before run, from another
 * thread, or on a loop destroyed before it ran. Sources already added to the default GLib context
 * are handled before a quit posted after them takes effect.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/MessageLoop.h"

using cw::app::MessageLoop;

TEST(MessageLoop, QuitPostedBeforeRunEndsItWithItsCode) {
    MessageLoop loop;
    loop.quit(7);
    EXPECT_EQ(loop.run(), 7);
    // The same loop can run again after a quit and returns the new code.
    loop.quit(0);
    EXPECT_EQ(loop.run(), 0);
}

TEST(MessageLoop, EventsWaitingBeforeTheQuitAreHandledFirst) {
    MessageLoop loop;
    std::vector<int> handled;
    auto push = [](gpointer data) -> gboolean {
        static_cast<std::vector<int>*>(data)->push_back(1);
        return G_SOURCE_REMOVE;
    };
    g_idle_add(push, &handled);
    // A zero timeout also counts as waiting, and both entries must be handled before run returns
    // 3.
    g_timeout_add(0, push, &handled);
    loop.quit(3);
    EXPECT_EQ(loop.run(), 3);
    EXPECT_EQ(handled.size(), 2u);
}

TEST(MessageLoop, QuitFromAnotherThread) {
    MessageLoop loop;
    std::jthread other([&] { loop.quit(42); });
    EXPECT_EQ(loop.run(), 42);
}

// A quit posted by a loop destroyed unrun must not end the next loop with its code 9.
TEST(MessageLoop, QuitOfADestroyedLoopIsHarmless) {
    {
        MessageLoop gone;
        gone.quit(9);
    }
    MessageLoop loop;
    loop.quit(1);
    EXPECT_EQ(loop.run(), 1);
}
