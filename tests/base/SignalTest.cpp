/*
 * Checks Signal, Connection and ScopedConnection. Slots run in connection order with the emitted
 * arguments, and a source mask filters which slots emitFrom reaches. Slots whose tracked owners
 * have expired are skipped and removed, and connects or disconnects made during an emission take
 * effect in a set order. The last tests check that an emission survives destruction of the
 * signal's owner, and that cut connections are removed even with no emission.
 */
#include "base/Signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cw::base::Connection;
using cw::base::ScopedConnection;
using cw::base::Signal;

TEST(Signal, CallsConnectionsInOrderWithArguments) {
    Signal<int, const std::string&> s;
    std::vector<std::string> calls;
    s.connect([&](int n, const std::string& t) { calls.push_back("a" + std::to_string(n) + t); });
    s.connect([&](int n, const std::string& t) { calls.push_back("b" + std::to_string(n) + t); });
    s.emit(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(Signal, SourceMaskSelectsConnections) {
    struct Case {
        int32_t accepted;
        int32_t source;
        bool called;
    };
    // A slot runs when accepted and source share a bit: -1 accepts any nonzero source, 3 accepts
    // 2, 1 rejects 2, and source 0 reaches nothing.
    const Case cases[] = {
        {-1, 2, true}, {2, 2, true}, {1, 2, false}, {3, 2, true}, {4, 1, false}, {-1, 0, false},
    };
    for (const auto& c : cases) {
        Signal<> s;
        bool called = false;
        s.connect([&] { called = true; }, c.accepted);
        s.emitFrom(c.source);
        EXPECT_EQ(called, c.called) << c.accepted << " / " << c.source;
    }
}

TEST(Signal, ReferenceArgumentCanBeChangedBySlot) {
    Signal<bool&> s;
    // Arguments are forwarded as declared, so a reference parameter lets a slot change the
    // caller's variable.
    s.connect([](bool& v) { v = !v; });
    bool value = true;
    s.emit(value);
    EXPECT_FALSE(value);
}

TEST(Signal, TrackedOwnerThatExpiredIsSkippedAndDropped) {
    Signal<> s;
    int calls = 0;
    auto owner = std::make_shared<int>(1);
    s.connect([&] { ++calls; }, owner);
    s.emit();
    owner.reset();
    s.emit();
    EXPECT_EQ(calls, 1);
    // The expired connection is removed from the list, not just skipped.
    EXPECT_EQ(s.connectionCount(), 0u);
}

TEST(Signal, SlotDisconnectsItselfAndLaterSlotDuringEmission) {
    Signal<> s;
    std::vector<int> calls;
    Connection self, later;
    self = s.connect([&] {
        calls.push_back(1);
        self.disconnect();
        later.disconnect();
    });
    s.connect([&] { calls.push_back(2); });
    later = s.connect([&] { calls.push_back(3); });
    s.emit();
    s.emit();
    // In the first emission, slot 1 cuts itself and slot 3 before slot 3 is reached, so slot 3
    // never runs. The second emission runs only slot 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_FALSE(self.connected());
    EXPECT_EQ(s.connectionCount(), 1u);
}

TEST(Signal, ConnectionMadeDuringEmissionJoinsAfterOutermostEmission) {
    Signal<int> s;
    std::vector<std::string> calls;
    bool connected = false;
    s.connect([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        if (!connected) {
            connected = true;
            s.connect([&](int d) { calls.push_back("new" + std::to_string(d)); });
        }
        if (depth == 0) s.emit(1);  // nested emission does not see the new slot yet
    });
    s.emit(0);
    // The new slot is absent from both the outer and the nested emission, and joins only once the
    // outermost emission returns.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1"}));
    calls.clear();
    s.emit(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "new1"}));
}

TEST(Signal, ConnectionCutBeforeJoiningNeverRuns) {
    Signal<> s;
    int calls = 0;
    Connection added;
    s.connect([&] {
        if (!added.connected()) {
            added = s.connect([&] { ++calls; });
            // Cut before any emission could include it, so the new slot never runs, even on the
            // second emit.
            added.disconnect();
        }
    });
    s.emit();
    s.emit();
    EXPECT_EQ(calls, 0);
}

TEST(Signal, ScopedConnectionCutsOnDestruction) {
    Signal<> s;
    int calls = 0;
    {
        ScopedConnection c = s.connect([&] { ++calls; });
        s.emit();
    }
    s.emit();
    EXPECT_EQ(calls, 1);
}

TEST(Signal, OwnerOfSignalDestroyedDuringEmission) {
    struct Holder {
        Signal<> changed;
    };
    auto holder = std::make_unique<Holder>();
    int after = 0;
    // This slot destroys the Holder, and with it the signal, in the middle of emission.
    holder->changed.connect([&] { holder.reset(); });
    holder->changed.connect([&] { ++after; });
    holder->changed.emit();
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(after, 1);  // the emission finishes on the list it started with
}

TEST(Signal, CutConnectionsDoNotAccumulateWithoutEmission) {
    Signal<> s;
    // Each connection is cut at once and no emission happens, yet the count still drops to zero.
    for (int i = 0; i < 1000; ++i) s.connect([] {}).disconnect();
    EXPECT_EQ(s.connectionCount(), 0u);
    int calls = 0;
    s.connect([&] { ++calls; });
    s.emit();
    EXPECT_EQ(calls, 1);
}
