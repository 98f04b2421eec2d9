// cw-frame-latency: times frames of the real program on an X display (bench/gui-latency.sh runs
// it under Xvfb). The X server's damage reports say when the window's pixels change.
//
//   cw-frame-latency startup <program>
//       Starts the program and prints the milliseconds until its window first shows pixels.
//   cw-frame-latency keys <window title> <key name> <key name> <count>
//       Presses the two keys in turn, count times in all (through XTEST), and prints the
//       milliseconds from each press to the window's next repaint: median, 90th percentile, max.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Converts the steady-clock gap to fractional milliseconds, so changes to the system clock cannot
// skew a timing.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the next event up to `timeoutMs`; false on timeout.
bool nextEvent(Display* display, XEvent& event, int timeoutMs) {
    // The deadline is fixed once, so wakeups from select that bring no complete event loop back
    // with less time left, and the total wait stays within timeoutMs.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // XPending also counts events already read into Xlib's queue, which select on the socket would
    // not see.
    while (!XPending(display)) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        // Splits the microseconds left into seconds and microseconds, e.g. 1,500,000 µs gives {1,
        // 500000}.
        timeval tv{long(left.count() / 1000000), long(left.count() % 1000000)};
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &tv);
    }
    // XPending has reported an event at this point, so XNextEvent does not block.
    XNextEvent(display, &event);
    return true;
}

int startup(Display* display, int damageEvent, char** command) {
    const Window root = DefaultRootWindow(display);
    // Selecting substructure events on the root and syncing before the fork ensures the child's
    // top-level MapNotify cannot arrive before the server knows we want it.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    // The clock starts before fork, so the figure includes creating and executing the process.
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // execv does no PATH search, so the program must be given as a path; command is already
        // null-terminated from argv, and _exit skips the parent's exit handlers in the failed
        // child.
        execv(command[0], command);
        _exit(127);
    }
    Window window = 0;
    Damage damage = 0;
    XEvent event;
    double result = -1;
    // Each wait allows 60 s without any event; the loop ends at the first damage report.
    while (result < 0 && nextEvent(display, event, 60000)) {
        // Only the first mapped window without override-redirect is tracked. XDamageReportNonEmpty
        // reports when its damage goes from empty to non-empty, and damage events come only for
        // windows with a damage object, so the first one marks its first pixels.
        if (event.type == MapNotify && !window && !event.xmap.override_redirect) {
            window = event.xmap.window;
            damage = XDamageCreate(display, window, XDamageReportNonEmpty);
        } else if (event.type == damageEvent + XDamageNotify) {
            result = millisecondsSince(start);
        }
    }
    if (damage) XDamageDestroy(display, damage);
    // The program is stopped and reaped once timed, whether or not a frame came.
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (result < 0) {
        std::fprintf(stderr, "no frame within a minute\n");
        return 1;
    }
    std::printf("startup to first frame: %.1f ms\n", result);
    return 0;
}

// Looks only at the direct children of parent, not deeper, and returns the first whose name
// contains title anywhere; 0 when none matches or XQueryTree fails.
Window findWindow(Display* display, Window parent, const std::string& title) {
    Window rootReturn, parentReturn, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strstr(name, title.c_str())) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// Takes every damage report that arrives until the window has been still for `quietMs`.
void settle(Display* display, Damage damage, int quietMs) {
    // Every event is discarded until quietMs pass with none.
    XEvent event;
    while (nextEvent(display, event, quietMs))
        ;
    // Clearing the damage region lets the next change raise a new notify under ReportNonEmpty, and
    // the sync makes that happen before the next key is sent.
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
}

int keys(Display* display, int damageEvent, const std::string& title, const char* first,
         const char* second, int count) {
    const Window window = findWindow(display, DefaultRootWindow(display), title);
    if (!window) {
        std::fprintf(stderr, "no window titled \"%s\"\n", title.c_str());
        return 1;
    }
    // Focus moves to the window so the fake key events reach it.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode keys[2] = {XKeysymToKeycode(display, XStringToKeysym(first)),
                             XKeysymToKeycode(display, XStringToKeysym(second))};
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // The 300 ms quiet period absorbs repaints caused by focusing before the first press is timed.
    settle(display, damage, 300);
    std::vector<double> latencies;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        // i % 2 alternates the keys: presses 0, 2, 4 use the first, 1, 3, 5 the second.
        XTestFakeKeyEvent(display, keys[i % 2], True, CurrentTime);
        XTestFakeKeyEvent(display, keys[i % 2], False, CurrentTime);
        // XFlush sends the press and release without waiting for a reply, so the timer mostly
        // covers the program's reaction.
        XFlush(display);
        XEvent event;
        bool repainted = false;
        while (!repainted && nextEvent(display, event, 5000))
            repainted = event.type == damageEvent + XDamageNotify;
        if (!repainted) {
            std::fprintf(stderr, "key %d: no repaint within 5 s\n", i);
            return 1;
        }
        latencies.push_back(millisecondsSince(start));
        // A short settle after each repaint collects the rest of that frame's damage and clears
        // it, so the next press is not credited with a leftover repaint.
        settle(display, damage, 60);
    }
    XDamageDestroy(display, damage);
    // Percentiles are taken by index into the sorted list: for 10 presses the median is index 5,
    // and p90 is index 9, the same value as max.
    std::sort(latencies.begin(), latencies.end());
    std::printf("key press to repainted frame over %d presses: median %.1f ms, p90 %.1f ms, max %.1f ms\n",
                count, latencies[latencies.size() / 2], latencies[latencies.size() * 9 / 10],
                latencies.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cw-frame-latency: no display\n");
        return 1;
    }
    // The DAMAGE event base is kept because its notify events arrive numbered as base +
    // XDamageNotify.
    int damageEvent = 0, damageError = 0, xtestEvent, xtestError, major, minor;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "cw-frame-latency: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    // argv + 2 ends with argv's null entry, so any words after the program are passed to it as its
    // arguments.
    if (argc >= 3 && std::strcmp(argv[1], "startup") == 0) return startup(display, damageEvent, argv + 2);
    if (argc == 6 && std::strcmp(argv[1], "keys") == 0)
        return keys(display, damageEvent, argv[2], argv[3], argv[4], std::atoi(argv[5]));
    std::fprintf(stderr,
                 "usage: cw-frame-latency startup <program> | keys <title> <key> <key> <count>\n");
    return 1;
}
