#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cw::base {

// Source mask that every change made by the program itself passes.
inline constexpr int32_t kProgramSource = 2;
// Accepted-source mask of a connection that accepts every source.
inline constexpr int32_t kAllSources = -1;

namespace detail {
// Shared between a slot and its Connection handles; cutting clears `alive`.
struct SlotState {
    bool alive = true;
};
}  // namespace detail

// Handle of one connection; copying it does not duplicate the connection.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotState> state) : state_(std::move(state)) {}

    void disconnect() {
        if (auto s = state_.lock()) s->alive = false;
    }
    bool connected() const {
        auto s = state_.lock();
        return s && s->alive;
    }

private:
    std::weak_ptr<detail::SlotState> state_;
};

// A connection that is cut when the handle goes away.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&& other) noexcept
        : connection_(std::exchange(other.connection_, Connection{})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.disconnect();
            connection_ = std::exchange(other.connection_, Connection{});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.disconnect(); }

    void disconnect() { connection_.disconnect(); }
    bool connected() const { return connection_.connected(); }
    Connection release() { return std::exchange(connection_, Connection{}); }

private:
    Connection connection_;
};

// An ordered list of connections, each with an accepted-source mask and an optional owner that
// is tracked weakly. Emitting calls, in connection order, every live connection whose mask shares
// a bit with the source mask. Slots may connect and disconnect during an emission: new connections
// join after the outermost emission ends, and cut or orphaned ones are dropped then.
//
// The slot list lives behind a shared pointer that an emission holds, so a slot may even destroy
// the object that owns the signal. Nothing is allocated per emission.
template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    Connection connect(Slot slot, int32_t acceptedSources = kAllSources) {
        return add(std::move(slot), acceptedSources, {}, false);
    }

    // The connection is skipped once `owner` has expired and dropped after the next emission.
    template <typename Owner>
    Connection connect(Slot slot, const std::weak_ptr<Owner>& owner,
                       int32_t acceptedSources = kAllSources) {
        return add(std::move(slot), acceptedSources, std::weak_ptr<const void>(owner), true);
    }
    template <typename Owner>
    Connection connect(Slot slot, const std::shared_ptr<Owner>& owner,
                       int32_t acceptedSources = kAllSources) {
        return connect(std::move(slot), std::weak_ptr<Owner>(owner), acceptedSources);
    }

    // Calls the connections that accept `sourceMask`.
    void emitFrom(int32_t sourceMask, Args... args) const {
        if (!impl_) return;
        std::shared_ptr<Impl> keep = impl_;
        Impl& impl = *keep;
        ++impl.depth;
        struct DepthGuard {
            Impl& impl;
            ~DepthGuard() {
                if (--impl.depth == 0) impl.settle();
            }
        } guard{impl};
        const size_t count = impl.entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = impl.entries[i];
            if (!e.state->alive || (e.acceptedSources & sourceMask) == 0) continue;
            if (e.tracked) {
                auto owner = e.owner.lock();
                if (!owner) continue;
                // The owner stays alive while its slot runs.
                e.slot(args...);
            } else {
                e.slot(args...);
            }
        }
    }
    void emit(Args... args) const { emitFrom(kAllSources, args...); }
    void operator()(Args... args) const { emitFrom(kAllSources, args...); }

    void disconnectAll() {
        if (!impl_) return;
        for (auto& e : impl_->entries) e.state->alive = false;
        for (auto& e : impl_->joining) e.state->alive = false;
        if (impl_->depth == 0) impl_->settle();
    }

    // Number of live connections, those waiting to join included.
    size_t connectionCount() const {
        if (!impl_) return 0;
        size_t n = 0;
        for (auto& e : impl_->entries) n += live(e) ? 1 : 0;
        for (auto& e : impl_->joining) n += live(e) ? 1 : 0;
        return n;
    }
    bool empty() const { return connectionCount() == 0; }

private:
    struct Entry {
        Slot slot;
        int32_t acceptedSources;
        std::weak_ptr<const void> owner;
        bool tracked;
        std::shared_ptr<detail::SlotState> state;
    };

    static bool live(const Entry& e) { return e.state->alive && !(e.tracked && e.owner.expired()); }

    struct Impl {
        std::vector<Entry> entries;
        std::vector<Entry> joining;  // connected during an emission
        int depth = 0;

        void prune() { std::erase_if(entries, [](const Entry& e) { return !live(e); }); }
        void settle() {
            prune();
            for (auto& e : joining)
                if (live(e)) entries.push_back(std::move(e));
            joining.clear();
        }
    };

    Connection add(Slot slot, int32_t acceptedSources, std::weak_ptr<const void> owner,
                   bool tracked) {
        if (!impl_) impl_ = std::make_shared<Impl>();
        auto state = std::make_shared<detail::SlotState>();
        Connection handle{state};
        Entry entry{std::move(slot), acceptedSources, std::move(owner), tracked, std::move(state)};
        if (impl_->depth > 0) {
            impl_->joining.push_back(std::move(entry));
        } else {
            // Cut connections of a signal that rarely emits are dropped before the list grows.
            if (impl_->entries.size() == impl_->entries.capacity()) impl_->prune();
            impl_->entries.push_back(std::move(entry));
        }
        return handle;
    }

    std::shared_ptr<Impl> impl_;
};

}  // namespace cw::base
