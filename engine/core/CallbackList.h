#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {

namespace callback_detail {

// Identity of one entry: who it belongs to and which operation it calls. Two entries are equal
// when both parts match; the callable itself is never compared.
struct EntryId {
    enum class Kind : uint8_t { Member, Owned };

    Kind kind = Kind::Owned;
    const void* owner = nullptr;
    // Member entries: the bytes of the member-function pointer and the pointer's type, so that
    // equal bytes of methods of unrelated classes never compare equal.
    const std::type_info* methodType = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    // Owned entries: a key chosen by the owner to tell several of its callables apart.
    uintptr_t key = 0;

    template <class M>
    static EntryId ForMember(const void* target, M methodPointer) {
        static_assert(sizeof(M) <= sizeof(std::array<unsigned char, 2 * sizeof(void*)>),
                      "member-function pointer larger than expected");
        EntryId id;
        id.kind = Kind::Member;
        id.owner = target;
        id.methodType = &typeid(M);
        std::memcpy(id.method.data(), &methodPointer, sizeof(M));
        return id;
    }

    static EntryId ForOwner(const void* owner, uintptr_t key) {
        EntryId id;
        id.kind = Kind::Owned;
        id.owner = owner;
        id.key = key;
        return id;
    }

    bool operator==(const EntryId& other) const {
        if (kind != other.kind || owner != other.owner) return false;
        if (kind == Kind::Owned) return key == other.key;
        return *methodType == *other.methodType && method == other.method;
    }
};

// The list machinery for one stored callable type `Fn`.
//
// Entries are shared: a raise copies the entry pointers into a scratch buffer kept per nesting
// depth, so a raise in steady state allocates nothing, an entry removed during a raise stays alive
// until that raise is done, and a nested raise gets its own snapshot. A released entry (its
// connection was disconnected) is skipped by every raise, including those under way, and is
// dropped from the list at the next change or raise.
template <class Fn>
class CallbackStore {
public:
    struct Entry : Slot {
        Entry(EntryId entryId, Fn callable) : id(entryId), fn(std::move(callable)) {}
        EntryId id;
        Fn fn;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    CallbackStore() = default;
    ~CallbackStore() { Clear(); }
    // A copy holds the same entries: releasing a connection releases the entry in both.
    CallbackStore(const CallbackStore& other) : _entries(other._entries) { Hold(); }
    CallbackStore& operator=(const CallbackStore& other) {
        if (this != &other) {
            Clear();
            _entries = other._entries;
            Hold();
        }
        return *this;
    }
    CallbackStore(CallbackStore&& other) noexcept : _entries(std::move(other._entries)) {
        other._entries.clear();
    }
    CallbackStore& operator=(CallbackStore&& other) noexcept {
        if (this != &other) {
            Clear();
            _entries = std::move(other._entries);
            other._entries.clear();
        }
        return *this;
    }

    bool empty() const {
        return std::none_of(_entries.begin(), _entries.end(), [](const EntryPtr& e) { return !e->released; });
    }
    size_t size() const {
        return static_cast<size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const EntryPtr& e) { return !e->released; }));
    }
    void Clear() {
        for (const EntryPtr& e : _entries) --e->lists;
        _entries.clear();
    }

    // Number of entries equal to the given identity (tests and diagnostics).
    size_t CountOf(const EntryId& id) const {
        size_t n = 0;
        for (const auto& e : _entries)
            if (!e->released && e->id == id) ++n;
        return n;
    }

    // True when any entry belongs to this target or owner token, whatever its operation.
    bool HasOwner(const void* owner) const {
        for (const auto& e : _entries)
            if (!e->released && e->id.owner == owner) return true;
        return false;
    }

protected:
    Connection AddEntry(EntryId id, Fn fn) {
        DropReleased();
        EntryPtr entry = std::make_shared<Entry>(id, std::move(fn));
        ++entry->lists;
        _entries.push_back(entry);
        return Connection(std::weak_ptr<Slot>(entry));
    }

    bool RemoveLast(const EntryId& id) {
        DropReleased();
        for (size_t i = _entries.size(); i-- > 0;) {
            if (_entries[i]->id == id) {
                --_entries[i]->lists;
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    // Takes a snapshot of the current entries and calls `call(fn)` for each in order, skipping
    // entries released meanwhile.
    template <class Call>
    void ForEachSnapshot(Call&& call) {
        DropReleased();
        if (_entries.empty()) return;
        // Keep the scratch buffers alive even if a callback destroys the list that is raising.
        std::shared_ptr<Scratch> scratch = _scratch;
        if (!scratch) {
            scratch = std::make_shared<Scratch>();
            _scratch = scratch;
        }
        const size_t depth = scratch->depth;
        if (depth == scratch->buffers.size())
            scratch->buffers.push_back(std::make_unique<std::vector<EntryPtr>>());
        std::vector<EntryPtr>& snapshot = *scratch->buffers[depth];
        snapshot.assign(_entries.begin(), _entries.end());
        ++scratch->depth;
        struct Unwind {
            Scratch& s;
            std::vector<EntryPtr>& snap;
            ~Unwind() {
                snap.clear();
                --s.depth;
            }
        } unwind{*scratch, snapshot};
        for (const EntryPtr& entry : snapshot)
            if (!entry->released) call(entry->fn);
    }

private:
    struct Scratch {
        size_t depth = 0;
        // One buffer per nesting depth; held by pointer so growing the outer vector never moves a
        // buffer that an outer raise is iterating.
        std::vector<std::unique_ptr<std::vector<EntryPtr>>> buffers;
    };

    void Hold() {
        for (const EntryPtr& e : _entries) ++e->lists;
    }

    void DropReleased() {
        std::erase_if(_entries, [](const EntryPtr& e) {
            if (!e->released) return false;
            --e->lists;
            return true;
        });
    }

    std::vector<EntryPtr> _entries;
    std::shared_ptr<Scratch> _scratch;
};

}  // namespace callback_detail

template <class Signature>
class CallbackList;

// An ordered multicast list of callbacks on the signature R(Args...): every channel, the input
// actions and the UI use it.
//
// An entry is either a target object plus one of its member functions, or an explicit owner token
// plus a callable (with an optional key when one owner adds several callables). Adding appends; the
// same entry may be present several times and is then called once per presence. Remove takes out the
// last equal entry; removing an entry that is not present changes nothing.
//
// Invoke calls a snapshot of the list taken when the raise starts: entries added or removed by a
// callback change the list for the next raise only, and every entry of the snapshot is still called
// in this one, except an entry whose connection was released meanwhile. Every handler runs; a
// non-void raise returns the last handler's result, or a value-initialised R when none ran (callers
// that care test empty() first). A callback may raise this or another list; such a nested raise
// runs to completion before the outer raise continues. Main thread only; no locking.
//
// Add returns the entry's Connection. When the target (or owner) is a Component, the component also
// keeps the connection and the engine releases it: an entry added in the component's own OnEnable
// (its subscription) when the component is disabled; any other (a button binding made by a scene
// builder, one made in Awake) when it is destroyed. So no entry is ever called once its component
// is being destroyed, in any build, whether or not the component unsubscribed.
template <class R, class... Args>
class CallbackList<R(Args...)> : public callback_detail::CallbackStore<std::function<R(Args...)>> {
    using Base = callback_detail::CallbackStore<std::function<R(Args...)>>;
    using EntryId = callback_detail::EntryId;

public:
    using Function = std::function<R(Args...)>;

    template <class T, class U>
    requires std::is_base_of_v<U, T> Connection Add(T* target, R (U::*method)(Args...)) {
        U* self = target;
        return Kept(target,
                    Base::AddEntry(EntryId::ForMember(self, method),
                                   [self, method](Args... args) -> R { return (self->*method)(args...); }));
    }

    template <class T, class U>
    requires std::is_base_of_v<U, T> Connection Add(T* target, R (U::*method)(Args...) const) {
        const U* self = target;
        return Kept(target,
                    Base::AddEntry(EntryId::ForMember(self, method),
                                   [self, method](Args... args) -> R { return (self->*method)(args...); }));
    }

    // Adds a callable that belongs to `owner`; `key` tells apart several callables of one owner.
    // An empty callable adds nothing.
    Connection Add(const void* owner, Function fn, uintptr_t key = 0) {
        if (!fn) return {};
        return Base::AddEntry(EntryId::ForOwner(owner, key), std::move(fn));
    }

    // The same, for an owner that is a component: the component keeps the connection.
    template <class T>
    requires std::is_base_of_v<Component, T> Connection Add(T* owner, Function fn, uintptr_t key = 0) {
        if (!fn) return {};
        return Kept(owner, Base::AddEntry(EntryId::ForOwner(owner, key), std::move(fn)));
    }

    // Each Remove takes out the last equal entry and tells whether there was one.
    template <class T, class U>
    requires std::is_base_of_v<U, T>
    bool Remove(T* target, R (U::*method)(Args...)) {
        const U* self = target;
        return Base::RemoveLast(EntryId::ForMember(self, method));
    }

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    bool Remove(T* target, R (U::*method)(Args...) const) {
        const U* self = target;
        return Base::RemoveLast(EntryId::ForMember(self, method));
    }

    bool Remove(const void* owner, uintptr_t key = 0) {
        return Base::RemoveLast(EntryId::ForOwner(owner, key));
    }

    template <class T, class U>
    requires std::is_base_of_v<U, T> size_t Count(T* target, R (U::*method)(Args...))
    const {
        const U* self = target;
        return Base::CountOf(EntryId::ForMember(self, method));
    }

    template <class T, class U>
    requires std::is_base_of_v<U, T> size_t Count(T* target, R (U::*method)(Args...) const)
    const {
        const U* self = target;
        return Base::CountOf(EntryId::ForMember(self, method));
    }

    size_t Count(const void* owner, uintptr_t key = 0) const {
        return Base::CountOf(EntryId::ForOwner(owner, key));
    }

    // Calls every entry of the current snapshot in order with the same arguments.
    R Invoke(Args... args) {
        if constexpr (std::is_void_v<R>) {
            Base::ForEachSnapshot([&](const Function& fn) { fn(args...); });
        } else {
            R result{};
            Base::ForEachSnapshot([&](const Function& fn) { result = fn(args...); });
            return result;
        }
    }
    R operator()(Args... args) { return Invoke(args...); }

private:
    template <class T>
    static Connection Kept(T* holder, Connection connection) {
        if constexpr (std::is_base_of_v<Component, T>) {
            const Component& component = *holder;
            callback_detail::KeepConnection(component, connection);
        }
        return connection;
    }
};

}  // namespace engine
