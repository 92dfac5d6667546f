/*
 * Pins down how an event calls its listeners: in what order, which of them a raise reaches when
 * the list changes while it runs, and what happens once an owner is destroyed. Listeners append a
 * line to a log shared through the fixture, so each case compares the exact sequence of calls.
 * Changes in the middle of a raise are made from a hook that a listener runs after writing its own
 * line.
 */
#include "HookJournal.h"

#include "platform/core/Event.h"

#include <gtest/gtest.h>

using namespace Platform;
using CoreTest::HostFixture;

namespace {

using Lines = std::vector<std::string>;

class Listener : public Component {
public:
    // Not owned. Make points it at the fixture's log, and it must be set before either method is
    // called.
    Lines* log = nullptr;
    std::function<void()> onPing; // runs inside the listener, after it wrote its line

    void Ping(int value) {
        log->push_back(Name() + ":" + std::to_string(value));
        if (onPing) {
            // Runs a copy, so the hook may replace onPing or destroy this listener without
            // destroying the function that is executing.
            auto action = onPing;
            action();
        }
    }
    void Pong(int value) { log->push_back(Name() + " pong:" + std::to_string(value)); }
};

class EventTest : public ::testing::Test, public HostFixture {
protected:
    // Hides the Make of HostFixture, which creates probes.
    Listener* Make(const std::string& name) {
        auto* l = SceneObject::Create(name)->AddComponent<Listener>();
        l->log = &log;
        return l;
    }
    // Members of this class are destroyed before the HostFixture base. Clearing the host here
    // removes the listeners while the log and the event still exist.
    void TearDown() override { host.Clear(); }
    Lines log;
    Event<int> event;
};

TEST_F(EventTest, ListenersRunInSubscriptionOrderAndRaisingWithoutListenersDoesNothing) {
    event.Raise(0);
    Listener* b = Make("B");
    Listener* a = Make("A");
    event.Subscribe(b, &Listener::Ping);
    event.Subscribe(a, &Listener::Ping);
    event.Subscribe([this](int v) { log.push_back("lambda:" + std::to_string(v)); });
    // B's second subscription comes last and is called last: calls follow the order of subscribing
    // and are not grouped by owner.
    event.Subscribe(b, &Listener::Pong);
    event.Raise(7);
    EXPECT_EQ(log, (Lines{"B:7", "A:7", "lambda:7", "B pong:7"}));
}

TEST_F(EventTest, ListenerAddedDuringARaiseIsFirstCalledByTheNextRaise) {
    Listener* a = Make("A");
    Listener* late = Make("Late");
    a->onPing = [&] { event.Subscribe(late, &Listener::Ping); };
    event.Subscribe(a, &Listener::Ping);
    event.Raise(1);
    EXPECT_EQ(log, Lines{"A:1"});
    // Without this the second raise would subscribe Late once more.
    a->onPing = nullptr;
    event.Raise(2);
    EXPECT_EQ(log, (Lines{"A:1", "A:2", "Late:2"}));
}

TEST_F(EventTest, ListenerRemovedDuringARaiseIsStillCalledInThatRaise) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    a->onPing = [&] { event.Unsubscribe(b, &Listener::Ping); };
    event.Subscribe(a, &Listener::Ping);
    event.Subscribe(b, &Listener::Ping);
    event.Raise(1);
    EXPECT_EQ(log, (Lines{"A:1", "B:1"})) << "the invocation list is fixed when the raise begins";
    event.Raise(2);
    EXPECT_EQ(log, (Lines{"A:1", "B:1", "A:2"}));
}

TEST_F(EventTest, NestedRaiseUsesItsOwnListOfListeners) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    // The nested raise calls A again, so without this flag the hook would raise without end.
    bool nested = false;
    a->onPing = [&] {
        if (!nested) {
            nested = true;
            event.Unsubscribe(b, &Listener::Ping);
            event.Raise(2);
        }
    };
    event.Subscribe(a, &Listener::Ping);
    event.Subscribe(b, &Listener::Ping);
    event.Raise(1);
    // The outer raise starts with A and B. A writes A:1, removes B and raises 2, which finds only
    // A and gives A:2; the outer raise then goes on to B with its own value, 1.
    EXPECT_EQ(log, (Lines{"A:1", "A:2", "B:1"}));
}

TEST_F(EventTest, UnsubscribeByOwnerAndMethodRemovesOnlyThatPairMostRecentFirst) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    event.Subscribe(a, &Listener::Ping);
    event.Subscribe(a, &Listener::Pong);
    event.Subscribe(b, &Listener::Ping);
    event.Subscribe(a, &Listener::Ping);
    // Two equal pairs exist, first and last in the list. Removing the last leaves A's ping in
    // front; removing the first would have put it after B:1.
    event.Unsubscribe(a, &Listener::Ping);
    event.Raise(1);
    EXPECT_EQ(log, (Lines{"A:1", "A pong:1", "B:1"}));

    log.clear();
    event.Unsubscribe(a, &Listener::Ping);
    event.Unsubscribe(a, &Listener::Ping); // nothing left to remove: no effect
    event.Unsubscribe(b, &Listener::Pong); // never subscribed: no effect
    event.Raise(2);
    EXPECT_EQ(log, (Lines{"A pong:2", "B:2"}));
}

TEST_F(EventTest, UnsubscribeByToken) {
    EventToken first = event.Subscribe([this](int) { log.push_back("first"); });
    event.Subscribe([this](int) { log.push_back("second"); });
    event.Unsubscribe(first);
    event.Unsubscribe(EventToken{}); // an empty token removes nothing
    event.Raise(0);
    EXPECT_EQ(log, Lines{"second"});
}

// Callers undo a subscription and go on only when it was there; each step runs on the
// listeners the steps before it left, and what is still subscribed at the end is checked
// by raising.
TEST_F(EventTest, UnsubscribeTellsWhetherItRemovedAListener) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    // A second event, needed to obtain a token that is valid but belongs elsewhere.
    Event<int> other;
    event.Subscribe(a, &Listener::Ping);
    event.Subscribe(a, &Listener::Ping);
    event.Subscribe(b, &Listener::Ping);
    EventToken kept = event.Subscribe([this](int) { log.push_back("kept"); });
    EventToken dropped = event.Subscribe([this](int) { log.push_back("dropped"); });
    EventToken foreign = other.Subscribe([](int) {});

    struct Step {
        const char* what;
        std::function<bool()> unsubscribe;
        bool removed;
    };
    // The calls are only stored here and run in the loop below, so reordering the entries changes
    // the expected results.
    const std::vector<Step> steps = {
        {"the later of two equal pairs", [&] { return event.Unsubscribe(a, &Listener::Ping); }, true},
        {"the earlier of the two", [&] { return event.Unsubscribe(a, &Listener::Ping); }, true},
        {"a pair already removed", [&] { return event.Unsubscribe(a, &Listener::Ping); }, false},
        {"a method never subscribed", [&] { return event.Unsubscribe(b, &Listener::Pong); }, false},
        {"a token", [&] { return event.Unsubscribe(dropped); }, true},
        {"the same token again", [&] { return event.Unsubscribe(dropped); }, false},
        {"an empty token", [&] { return event.Unsubscribe(EventToken{}); }, false},
        {"another event's token", [&] { return event.Unsubscribe(foreign); }, false},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.unsubscribe(), step.removed) << step.what;
    }
    event.Raise(1);
    // Five subscriptions less the three successful removals leave B's ping and the kept callable.
    EXPECT_EQ(log, (Lines{"B:1", "kept"}));
    EXPECT_TRUE(other.Unsubscribe(foreign))
        << "a failed removal elsewhere leaves the token's own event alone";
    EXPECT_TRUE(event.Unsubscribe(kept));
}

TEST_F(EventTest, DestroyedOwnersAreNeverCalled) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    Listener* c = Make("C");
    Listener* withCallable = Make("Owner");
    event.Subscribe(a, &Listener::Ping);
    event.Subscribe(b, &Listener::Ping);
    event.Subscribe(c, &Listener::Ping);
    // The lambda captures only the fixture; the second argument ties it to an owner, so that it
    // ends with that component.
    event.Subscribe([this](int) { log.push_back("owned callable"); }, withCallable);

    // Deferred: still a listener until the end of the frame.
    SceneObject::Destroy(c->GetSceneObject());
    event.Raise(1);
    EXPECT_EQ(log, (Lines{"A:1", "B:1", "C:1", "owned callable"}));
    // Carries out the pending destruction of C, so the second raise no longer reaches it.
    host.Frame(1.0 / 60);

    // Destroyed by an earlier listener of the same raise: skipped there already.
    log.clear();
    // B is still subscribed when the second raise begins and is destroyed before its turn, so a
    // fixed list of listeners does not mean that a dead one is called.
    a->onPing = [b] { SceneObject::DestroyImmediate(b->GetSceneObject()); };
    // Destroys just the component and leaves its object in place, which is enough to silence the
    // callable.
    SceneObject::DestroyImmediate(withCallable);
    event.Raise(2);
    EXPECT_EQ(log, Lines{"A:2"});
    // Of the four subscriptions only A's is left, although Unsubscribe was never called.
    EXPECT_EQ(event.ListenerCount(), 1u) << "dead listeners are pruned";
}

TEST_F(EventTest, ArgumentsPassByReferenceWhenDeclaredSo) {
    // Both listeners append to the caller's own string in turn; passed by value, their changes
    // would be lost and text would stay empty.
    Event<std::string&> e;
    e.Subscribe([](std::string& s) { s += "a"; });
    e.Subscribe([](std::string& s) { s += "b"; });
    std::string text;
    e.Raise(text);
    EXPECT_EQ(text, "ab");
}

} // namespace
