#pragma once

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

namespace engine {

namespace callback_detail {

// Every live callback list, in debug builds, so that a component destroyed while one of its entries is
// still in a list can be reported (Component's destructor asks). Empty and unused in release builds.
class ListRegistry {
public:
    using HasOwnerFn = bool (*)(const void* list, const void* owner);
    struct Live {
        const void* list;
        HasOwnerFn hasOwner;
    };
    static std::vector<Live>& All() {
        static std::vector<Live> lists;
        return lists;
    }
    static void Add(const void* list, HasOwnerFn hasOwner) { All().push_back(Live{list, hasOwner}); }
    static void Remove(const void* list) {
        auto& lists = All();
        for (size_t i = lists.size(); i-- > 0;)
            if (lists[i].list == list) {
                lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    // True when some live list still holds an entry of `owner`.
    static bool AnyHolds(const void* owner) {
        for (const Live& live : All())
            if (live.hasOwner(live.list, owner)) return true;
        return false;
    }
};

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

// Shared machinery of CallbackList and ReturningCallbackList. `Fn` is the stored callable type.
//
// Entries are immutable and shared: a raise copies the entry pointers into a scratch buffer kept
// per nesting depth, so a raise in steady state allocates nothing, an entry removed during a raise
// stays alive until that raise is done, and a nested raise gets its own snapshot.
template <class Fn>
class CallbackStore {
public:
    struct Entry {
        EntryId id;
        Fn fn;
    };
    using EntryPtr = std::shared_ptr<const Entry>;

    CallbackStore() { Register(); }
    ~CallbackStore() { Unregister(); }
    CallbackStore(const CallbackStore& other) : _entries(other._entries) { Register(); }
    CallbackStore& operator=(const CallbackStore& other) {
        if (this != &other) _entries = other._entries;
        return *this;
    }
    CallbackStore(CallbackStore&& other) noexcept : _entries(std::move(other._entries)) { Register(); }
    CallbackStore& operator=(CallbackStore&& other) noexcept {
        if (this != &other) _entries = std::move(other._entries);
        return *this;
    }

    bool empty() const { return _entries.empty(); }
    size_t size() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

    // Number of entries equal to the given identity (tests and diagnostics).
    size_t CountOf(const EntryId& id) const {
        size_t n = 0;
        for (const auto& e : _entries)
            if (e->id == id) ++n;
        return n;
    }

    // True when any entry belongs to this target or owner token, whatever its operation.
    bool HasOwner(const void* owner) const {
        for (const auto& e : _entries)
            if (e->id.owner == owner) return true;
        return false;
    }

protected:
#ifndef NDEBUG
    void Register() {
        ListRegistry::Add(this, [](const void* list, const void* owner) {
            return static_cast<const CallbackStore*>(list)->HasOwner(owner);
        });
    }
    void Unregister() { ListRegistry::Remove(this); }
#else
    void Register() {}
    void Unregister() {}
#endif

    void AddEntry(EntryId id, Fn fn) {
        _entries.push_back(std::make_shared<const Entry>(Entry{id, std::move(fn)}));
    }

    bool RemoveLast(const EntryId& id) {
        for (size_t i = _entries.size(); i-- > 0;) {
            if (_entries[i]->id == id) {
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    // Takes a snapshot of the current entries and calls `call(fn)` for each in order.
    template <class Call>
    void ForEachSnapshot(Call&& call) {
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
        for (const EntryPtr& entry : snapshot) call(entry->fn);
    }

private:
    struct Scratch {
        size_t depth = 0;
        // One buffer per nesting depth; held by pointer so growing the outer vector never moves a
        // buffer that an outer raise is iterating.
        std::vector<std::unique_ptr<std::vector<EntryPtr>>> buffers;
    };

    std::vector<EntryPtr> _entries;
    std::shared_ptr<Scratch> _scratch;
};

}  // namespace callback_detail

// An ordered multicast list of callbacks.
//
// An entry is either a target object plus one of its member functions, or an explicit owner token
// plus a callable (with an optional key when one owner adds several callables). Adding appends; the
// same entry may be present several times and is then called once per presence. Remove takes out the
// last equal entry; removing an entry that is not present changes nothing.
//
// Invoke calls a snapshot of the list taken when the raise starts: entries added or removed by a
// callback change the list for the next raise only, and every entry of the snapshot is still called
// in this one. A callback may raise this or another list; such a nested raise runs to completion
// before the outer raise continues. Main thread only; no locking.
template <class... Args>
class CallbackList : public callback_detail::CallbackStore<std::function<void(Args...)>> {
    using Base = callback_detail::CallbackStore<std::function<void(Args...)>>;
    using EntryId = callback_detail::EntryId;

public:
    using Function = std::function<void(Args...)>;

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Add(T* target, void (U::*method)(Args...)) {
        U* self = target;
        Base::AddEntry(EntryId::ForMember(self, method),
                       [self, method](Args... args) { (self->*method)(args...); });
    }

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Add(T* target, void (U::*method)(Args...) const) {
        const U* self = target;
        Base::AddEntry(EntryId::ForMember(self, method),
                       [self, method](Args... args) { (self->*method)(args...); });
    }

    // Adds a callable that belongs to `owner`; `key` tells apart several callables of one owner.
    void Add(const void* owner, Function fn, uintptr_t key = 0) {
        if (!fn) return;
        Base::AddEntry(EntryId::ForOwner(owner, key), std::move(fn));
    }

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Remove(T* target, void (U::*method)(Args...)) {
        const U* self = target;
        Base::RemoveLast(EntryId::ForMember(self, method));
    }

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Remove(T* target, void (U::*method)(Args...) const) {
        const U* self = target;
        Base::RemoveLast(EntryId::ForMember(self, method));
    }

    void Remove(const void* owner, uintptr_t key = 0) { Base::RemoveLast(EntryId::ForOwner(owner, key)); }

    template <class T, class U>
    requires std::is_base_of_v<U, T> size_t Count(T* target, void (U::*method)(Args...))
    const {
        const U* self = target;
        return Base::CountOf(EntryId::ForMember(self, method));
    }

    size_t Count(const void* owner, uintptr_t key = 0) const {
        return Base::CountOf(EntryId::ForOwner(owner, key));
    }

    // Calls every entry of the current snapshot in order with the same arguments.
    void Invoke(Args... args) {
        Base::ForEachSnapshot([&](const Function& fn) { fn(args...); });
    }
    void operator()(Args... args) { Invoke(args...); }
};

// A callback list whose raise returns a result: the result of the last callback of the snapshot, or
// a value-initialised R when the list is empty (callers that care test empty() first).
template <class R, class... Args>
class ReturningCallbackList : public callback_detail::CallbackStore<std::function<R(Args...)>> {
    using Base = callback_detail::CallbackStore<std::function<R(Args...)>>;
    using EntryId = callback_detail::EntryId;

public:
    using Function = std::function<R(Args...)>;

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Add(T* target, R (U::*method)(Args...)) {
        U* self = target;
        Base::AddEntry(EntryId::ForMember(self, method),
                       [self, method](Args... args) -> R { return (self->*method)(args...); });
    }

    void Add(const void* owner, Function fn, uintptr_t key = 0) {
        if (!fn) return;
        Base::AddEntry(EntryId::ForOwner(owner, key), std::move(fn));
    }

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Remove(T* target, R (U::*method)(Args...)) {
        const U* self = target;
        Base::RemoveLast(EntryId::ForMember(self, method));
    }

    void Remove(const void* owner, uintptr_t key = 0) { Base::RemoveLast(EntryId::ForOwner(owner, key)); }

    template <class T, class U>
    requires std::is_base_of_v<U, T> size_t Count(T* target, R (U::*method)(Args...))
    const {
        const U* self = target;
        return Base::CountOf(EntryId::ForMember(self, method));
    }

    size_t Count(const void* owner, uintptr_t key = 0) const {
        return Base::CountOf(EntryId::ForOwner(owner, key));
    }

    R Invoke(Args... args) {
        R result{};
        Base::ForEachSnapshot([&](const Function& fn) { result = fn(args...); });
        return result;
    }
    R operator()(Args... args) { return Invoke(args...); }
};

}  // namespace engine
