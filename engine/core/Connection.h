#pragma once

#include <memory>
#include <utility>

namespace engine {

class Component;

namespace callback_detail {

// The state one entry of a callback list shares with the connections that name it. Lists that are
// copies of one another share their entries, so one release reaches every copy.
struct Slot {
    bool released = false;  // never called again, not even by a raise under way
    int lists = 0;          // how many lists hold the entry
};

}  // namespace callback_detail

// A handle on one entry of a callback list, returned by Add. Copies name the same entry.
//
// Disconnect releases the entry: it is never called again, not even later in a raise that is
// under way, and it leaves its list. A list's Remove is different: it edits the list, so a raise
// under way still calls the removed entry (see CallbackList). A connection may outlive its list;
// it then reports disconnected and Disconnect does nothing.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<callback_detail::Slot> slot) : _slot(std::move(slot)) {}

    // True while the entry is in a list and has not been released.
    bool connected() const {
        const auto slot = _slot.lock();
        return slot && !slot->released && slot->lists > 0;
    }

    void Disconnect() {
        if (const auto slot = _slot.lock()) slot->released = true;
        _slot.reset();
    }

private:
    friend class Component;

    // True while the entry may still be called by some list or by a raise under way.
    bool callable() const {
        const auto slot = _slot.lock();
        return slot && !slot->released;
    }

    std::weak_ptr<callback_detail::Slot> _slot;
};

// Owns a connection and disconnects it when it goes away or is given another one.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : _connection(std::move(connection)) {}  // NOLINT: implicit
    ~ScopedConnection() { _connection.Disconnect(); }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept : _connection(other.Release()) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            _connection.Disconnect();
            _connection = other.Release();
        }
        return *this;
    }
    ScopedConnection& operator=(Connection connection) {
        _connection.Disconnect();
        _connection = std::move(connection);
        return *this;
    }

    bool connected() const { return _connection.connected(); }
    void Disconnect() { _connection.Disconnect(); }
    // Gives up ownership: the entry stays connected and the returned handle names it.
    Connection Release() { return std::exchange(_connection, Connection{}); }

private:
    Connection _connection;
};

namespace callback_detail {

// Hands a connection to the component that is the target or owner of its entry; the component
// keeps it and the engine releases it (see Component). Defined with Component.
void KeepConnection(const Component& holder, const Connection& connection);

}  // namespace callback_detail

}  // namespace engine
