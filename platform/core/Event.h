#pragma once

#include "platform/core/Object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Platform {

// Identifies a listener added by callable, for removal.
struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Multicast callback. A raise calls the listeners registered when it began, in the
// order they subscribed: the list is copy-on-write, so subscribing or unsubscribing
// during a raise only affects the next one. Listeners whose owner object has been
// destroyed are skipped and dropped, never called.
template <class... Args> class Event {
    using MethodKey = std::array<unsigned char, 16>;

    struct Listener {
        uint64_t id = 0;
        const void* owner = nullptr;
        ObjectHandle ownerHandle{};
        bool tracksOwner = false;
        MethodKey method{};
        std::function<void(Args...)> call;
    };
    using List = std::vector<Listener>;

public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class O, class M> void Subscribe(O* owner, M method) {
        Listener l;
        l.id = NextId();
        l.owner = static_cast<const void*>(owner);
        l.method = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, O>) {
            l.ownerHandle = owner->Handle();
            l.tracksOwner = true;
        }
        l.call = [owner, method](Args... args) { (owner->*method)(args...); };
        Add(std::move(l));
    }

    // Removes the most recent subscription of that owner and method; false when there was none.
    template <class O, class M> bool Unsubscribe(O* owner, M method) {
        auto key = KeyOf(method);
        return RemoveLast(
            [&](const Listener& l) { return l.owner == static_cast<const void*>(owner) && l.method == key; });
    }

    // Subscribes a callable; an owner object, when given, makes the listener lapse with it.
    EventToken Subscribe(std::function<void(Args...)> callback, const Object* owner = nullptr) {
        Listener l;
        l.id = NextId();
        l.call = std::move(callback);
        if (owner != nullptr) {
            l.owner = owner;
            l.ownerHandle = owner->Handle();
            l.tracksOwner = true;
        }
        EventToken token{l.id};
        Add(std::move(l));
        return token;
    }

    // False when the token's listener was already gone, or the token is empty or another event's.
    bool Unsubscribe(EventToken token) {
        return RemoveLast([&](const Listener& l) { return l.id == token.id; });
    }

    void Clear() { _listeners.reset(); }

    size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }

    void Raise(Args... args) {
        if (!_listeners) {
            return;
        }
        std::shared_ptr<const List> snapshot = _listeners; // listeners at the start of the raise
        bool pruned = false;
        for (const Listener& l : *snapshot) {
            if (l.tracksOwner && !Object::IsAlive(l.ownerHandle)) {
                pruned = true;
                continue;
            }
            l.call(args...);
        }
        if (pruned) {
            PruneDeadOwners();
        }
    }

    void operator()(Args... args) { Raise(args...); }

private:
    template <class M> static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer too large");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    static uint64_t NextId() {
        static uint64_t next = 0;
        return ++next;
    }

    void Add(Listener l) {
        auto list = _listeners ? std::make_shared<List>(*_listeners) : std::make_shared<List>();
        list->push_back(std::move(l));
        _listeners = std::move(list);
    }

    template <class P> bool RemoveLast(P predicate) {
        if (!_listeners) {
            return false;
        }
        // Like multicast delegates, removal takes the most recent matching subscription.
        auto it = std::find_if(_listeners->rbegin(), _listeners->rend(), predicate);
        if (it == _listeners->rend()) {
            return false;
        }
        auto index = std::distance(_listeners->begin(), it.base()) - 1;
        auto list = std::make_shared<List>(*_listeners);
        list->erase(list->begin() + index);
        _listeners = std::move(list);
        return true;
    }

    void PruneDeadOwners() {
        auto list = std::make_shared<List>(*_listeners);
        list->erase(std::remove_if(
                        list->begin(), list->end(),
                        [](const Listener& l) { return l.tracksOwner && !Object::IsAlive(l.ownerHandle); }),
                    list->end());
        _listeners = std::move(list);
    }

    std::shared_ptr<const List> _listeners;
};

} // namespace Platform
