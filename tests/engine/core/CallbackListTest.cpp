/*
 * Pins down the order, identity and lifetime rules of a list of callbacks and of the connection
 * handles that adding to it returns. Handlers write to a journal or bump a counter, and the tests
 * compare that record with what the raises should have called. An entry is known by its target and
 * method, or by an owner address and a key. Many tests change or destroy the list from inside a
 * handler, because a raise has to cope with that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"

namespace engine {
namespace {

// Appends its tag to a shared journal each time one of its handlers runs.
class Listener {
public:
    // Keeps only the journal's address, so the tests declare the journal before its listeners.
    Listener(std::string tag, std::vector<std::string>& journal) : _tag(std::move(tag)), _journal(&journal) {}
    void OnA() { _journal->push_back(_tag + ".A"); }
    void OnB() { _journal->push_back(_tag + ".B"); }
    void OnConst() const { _journal->push_back(_tag + ".C"); }

private:
    std::string _tag;
    std::vector<std::string>* _journal;
};

// Differs from Listener only in type, which lets a test pass a target whose class isn't the one
// that declares the method.
class DerivedListener : public Listener {
public:
    using Listener::Listener;
};

struct Op {
    char kind;    // '+' add, '-' remove
    char target;  // 'x' or 'y'
    char method;  // 'A', 'B', or 'C' (const)
};

struct ListCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<std::string> expected;  // calls of one raise after the ops
};

class CallbackListOpsTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(CallbackListOpsTest, RaiseCallsEntriesInListOrder) {
    std::vector<std::string> journal;
    Listener x("x", journal), y("y", journal);
    CallbackList<void()> list;
    for (const Op& op : GetParam().ops) {
        Listener* target = op.target == 'x' ? &x : &y;
        // A pointer to a const method has a different type and can't share this variable, so 'C'
        // gets its own branches below and the OnB chosen for it here goes unused.
        auto method = op.method == 'A' ? &Listener::OnA : &Listener::OnB;
        if (op.kind == '+') {
            if (op.method == 'C')
                list.Add(target, &Listener::OnConst);
            else
                list.Add(target, method);
        } else {
            if (op.method == 'C')
                list.Remove(target, &Listener::OnConst);
            else
                list.Remove(target, method);
        }
    }
    list.Invoke();
    EXPECT_EQ(journal, GetParam().expected);
    // Each entry adds one journal line per raise, so the two sizes must agree, duplicates
    // included.
    EXPECT_EQ(list.size(), GetParam().expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallbackListOpsTest,
    ::testing::Values(
        ListCase{"AddingAppends", {{'+', 'x', 'A'}, {'+', 'y', 'A'}, {'+', 'x', 'B'}}, {"x.A", "y.A", "x.B"}},
        ListCase{"DuplicateRunsOncePerPresence", {{'+', 'x', 'A'}, {'+', 'x', 'A'}}, {"x.A", "x.A"}},
        ListCase{
            "OneRemovalOfADuplicateLeavesOne", {{'+', 'x', 'A'}, {'+', 'x', 'A'}, {'-', 'x', 'A'}}, {"x.A"}},
        ListCase{"RemoveTakesTheLastEqualEntry",
                 {{'+', 'x', 'A'}, {'+', 'y', 'B'}, {'+', 'x', 'A'}, {'-', 'x', 'A'}},
                 {"x.A", "y.B"}},
        ListCase{"RemovingAMissingEntryChangesNothing",
                 {{'+', 'x', 'A'}, {'-', 'x', 'B'}, {'-', 'y', 'A'}},
                 {"x.A"}},
        ListCase{"SameMethodOnAnotherTargetIsAnotherEntry",
                 {{'+', 'x', 'A'}, {'+', 'y', 'A'}, {'-', 'x', 'A'}},
                 {"y.A"}},
        ListCase{"ConstMethodsAreEntriesToo", {{'+', 'x', 'C'}, {'+', 'x', 'A'}, {'-', 'x', 'C'}}, {"x.A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallbackListTest, EmptyListRaisesNothing) {
    CallbackList<void(int)> list;
    EXPECT_TRUE(list.empty());
    list.Invoke(3);
    int got = 0;
    list.Add(&got, [&](int v) { got = v; });
    EXPECT_EQ(got, 0) << "a raise is not remembered for later subscribers";
    list(7);
    EXPECT_EQ(got, 7);
}

TEST(CallbackListTest, ArgumentsReachEveryHandlerUnchanged) {
    CallbackList<void(const std::string&, int)> list;
    std::vector<std::string> seen;
    int owner1 = 0, owner2 = 0;
    list.Add(&owner1, [&](const std::string& s, int n) { seen.push_back(s + std::to_string(n)); });
    list.Add(&owner2, [&](const std::string& s, int n) { seen.push_back(s + std::to_string(n)); });
    list.Invoke("kite", 4);
    EXPECT_EQ(seen, (std::vector<std::string>{"kite4", "kite4"}));
}

// All three entries share the address of x. The member entry is matched by its method and the
// callables by their key, 0 when none is given, so each Remove here takes out just one.
TEST(CallbackListTest, OwnerEntriesAreToldApartByKeyAndFromMemberEntries) {
    std::vector<std::string> journal;
    Listener x("x", journal);
    CallbackList<void()> list;
    list.Add(&x, &Listener::OnA);
    list.Add(&x, [&] { journal.push_back("key0"); });
    list.Add(
        &x, [&] { journal.push_back("key1"); }, 1);
    list.Remove(&x, 1);
    list.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"x.A", "key0"}));
    journal.clear();
    list.Remove(&x);  // key 0: the owned callable, not the member entry
    list.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"x.A"}));
    EXPECT_EQ(list.Count(&x, &Listener::OnA), 1u);
}

// Added through the derived pointer and removed through the base one: both must come to the same
// target and method, or the entry would stay.
TEST(CallbackListTest, BaseClassMethodThroughDerivedTargetIsOneEntry) {
    std::vector<std::string> journal;
    DerivedListener d("d", journal);
    CallbackList<void()> list;
    list.Add(&d, &Listener::OnA);
    list.Remove(static_cast<Listener*>(&d), &Listener::OnA);
    EXPECT_TRUE(list.empty());
}

TEST(CallbackListTest, HandlerThatRemovesItselfDoesNotStopTheRaiseAndIsGoneNextTime) {
    std::vector<std::string> journal;
    CallbackList<void()> list;
    int self = 0, later = 0;
    list.Add(&self, [&] {
        journal.push_back("self");
        list.Remove(&self);
    });
    list.Add(&later, [&] { journal.push_back("later"); });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "later", "later"}));
}

// A raise calls the entries present when it began, so the first one runs `second`, though just
// removed, and not `added`. In the second raise `first` adds another `added`, which again has to
// wait, so the journal shows it once.
TEST(CallbackListTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    std::vector<std::string> journal;
    CallbackList<void()> list;
    int first = 0, second = 0, added = 0;
    list.Add(&first, [&] {
        journal.push_back("first");
        list.Remove(&second);  // still called in this raise
        list.Add(&added, [&] { journal.push_back("added"); });
    });
    list.Add(&second, [&] { journal.push_back("second"); });
    list.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    journal.clear();
    list.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "added"}));
}

TEST(CallbackListTest, NestedRaiseRunsToCompletionBeforeTheOuterOneContinues) {
    std::vector<std::string> journal;
    CallbackList<void(int)> list;
    int a = 0, b = 0;
    list.Add(&a, [&](int depth) {
        journal.push_back("a" + std::to_string(depth));
        // Only the outer call raises again; without the depth check the handler would recurse
        // without end.
        if (depth == 0) list.Invoke(1);
    });
    list.Add(&b, [&](int depth) { journal.push_back("b" + std::to_string(depth)); });
    list.Invoke(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "a1", "b1", "b0"}));
}

TEST(CallbackListTest, HandlerMayDestroyTheListThatCallsIt) {
    auto list = std::make_unique<CallbackList<void()>>();
    std::vector<std::string> journal;
    int killer = 0, after = 0;
    list->Add(&killer, [&] {
        journal.push_back("killer");
        // Destroys the list in the middle of its own Invoke(). From here on the raise can't rely
        // on the list object, yet it must still call `after`.
        list.reset();
    });
    list->Add(&after, [&] { journal.push_back("after"); });
    list->Invoke();
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"killer", "after"}));
}

TEST(CallbackListTest, ClearEmptiesAndCopiesAreIndependent) {
    CallbackList<void()> list;
    int owner = 0, calls = 0;
    list.Add(&owner, [&] { ++calls; });
    // Taken before Clear(), so it keeps its entry, and the one call counted comes from it.
    // Disconnect() differs: it reaches copies too.
    CallbackList<void()> copy = list;
    list.Clear();
    list.Invoke();
    copy.Invoke();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(calls, 1);
}

// ---- Connections ----------------------------------------------------------------------------

TEST(ConnectionTest, DisconnectReleasesTheEntryAndTheHandleTellsItsState) {
    std::vector<std::string> journal;
    Listener x("x", journal);
    CallbackList<void()> list;
    EXPECT_FALSE(Connection{}.connected());
    Connection member = list.Add(&x, &Listener::OnA);
    Connection copy = member;
    int owner = 0;
    Connection owned = list.Add(&owner, [&] { journal.push_back("owned"); });
    // An empty callable isn't stored, so there is no entry to connect to and the handle comes back
    // disconnected.
    EXPECT_FALSE(list.Add(&owner, CallbackList<void()>::Function{}, 1).connected()) << "nothing was added";
    EXPECT_TRUE(member.connected());
    EXPECT_TRUE(copy.connected());

    member.Disconnect();
    EXPECT_FALSE(member.connected());
    EXPECT_FALSE(copy.connected()) << "copies name the same entry";
    EXPECT_EQ(list.Count(&x, &Listener::OnA), 0u);
    EXPECT_FALSE(list.Remove(&x, &Listener::OnA)) << "a released entry is no longer in the list";
    list.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"owned"}));

    EXPECT_TRUE(list.Remove(&owner));
    EXPECT_FALSE(owned.connected()) << "removing the entry ends the connection too";
    EXPECT_TRUE(list.empty());
    copy.Disconnect();  // already released: nothing happens
}

TEST(ConnectionTest, AHandleOutlivingItsListReportsDisconnected) {
    Connection connection;
    {
        CallbackList<int(int)> list;
        int owner = 0;
        connection = list.Add(&owner, [](int v) { return v; });
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_FALSE(connection.connected());
    // The list is already destroyed, so this must do nothing rather than reach into it.
    connection.Disconnect();
}

// The one rule for changes during a raise: Remove edits the list, so the raise under way still
// calls the removed entry; a released connection is skipped at once, later in the same raise too.
TEST(ConnectionTest, ARaiseSkipsAnEntryReleasedMeanwhileButStillCallsOneRemoved) {
    std::vector<std::string> journal;
    CallbackList<void()> list;
    int first = 0, removed = 0, released = 0;
    // Declared ahead of the handler that captures it by reference, and filled in only when the
    // last Add returns. The raise comes after that, so the handler finds a live connection.
    Connection toRelease;
    list.Add(&first, [&] {
        journal.push_back("first");
        list.Remove(&removed);
        toRelease.Disconnect();
    });
    list.Add(&removed, [&] { journal.push_back("removed"); });
    toRelease = list.Add(&released, [&] { journal.push_back("released"); });
    list.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "removed"}));
    EXPECT_EQ(list.size(), 1u);
}

TEST(ConnectionTest, AReleasedEntryIsGoneFromEveryCopyOfTheList) {
    int calls = 0, owner = 0;
    CallbackList<void()> list;
    Connection connection = list.Add(&owner, [&] { ++calls; });
    CallbackList<void()> copy = list;
    CallbackList<void()> moved = std::move(copy);
    connection.Disconnect();
    list.Invoke();
    moved.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(moved.empty());
}

TEST(ConnectionTest, ScopedConnectionDisconnectsWhenItGoesOrIsReplaced) {
    CallbackList<void()> list;
    // The handlers add 1, 10 and 100, so the total tells which ones ran.
    int a = 0, b = 0, calls = 0;
    Connection kept;
    {
        ScopedConnection scoped = list.Add(&a, [&] { ++calls; });
        EXPECT_TRUE(scoped.connected());
        ScopedConnection moved = std::move(scoped);
        EXPECT_FALSE(scoped.connected()) << "a moved-from scope holds nothing";
        EXPECT_TRUE(moved.connected());
        // Assigning over a scope that holds a connection ends the old one, here the first entry
        // for `a`; the new one ends with the block.
        moved = list.Add(&b, [&] { calls += 10; });
        EXPECT_EQ(list.Count(&a), 0u) << "the replaced connection was released";
        ScopedConnection released = list.Add(&a, [&] { calls += 100; });
        // Release() hands the connection over without ending it, so leaving the block doesn't
        // disconnect this entry.
        kept = released.Release();
    }
    list.Invoke();
    EXPECT_EQ(calls, 100) << "only the released one outlives its scope";
    EXPECT_TRUE(kept.connected());
}

// The offset tells two instances apart for the same input: for 5, offset 100 gives 110 and offset
// 0 gives 10.
class Doubler {
public:
    explicit Doubler(int offset) : _offset(offset) {}
    int Twice(int v) { return 2 * v + _offset; }

private:
    int _offset;
};

TEST(CallbackListTest, NonVoidRaiseReturnsTheLastHandlersResultAfterRunningAll) {
    CallbackList<int(int)> list;
    EXPECT_EQ(list.Invoke(5), 0) << "an empty list gives a value-initialised result";
    Doubler first(100), second(0);
    int calls = 0;
    list.Add(&first, &Doubler::Twice);
    list.Add(&calls, [&](int) { return ++calls; });
    list.Add(&second, &Doubler::Twice);
    // The handlers return 110, 1 and 10, and the last one counts. Once `second` is removed, the
    // counting handler is last, and its second run returns 2.
    EXPECT_EQ(list.Invoke(5), 10);
    EXPECT_EQ(calls, 1);
    list.Remove(&second, &Doubler::Twice);
    EXPECT_EQ(list(5), 2);
}

}  // namespace
}  // namespace engine
