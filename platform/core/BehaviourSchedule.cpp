/*
 * Keeps two lists of raw behaviour pointers and a queue of handles for pending Starts, and calls
 * the hooks through HookGuard. Each behaviour stores its own index in either list, so removal is a
 * direct write of null that moves nothing, even in the middle of a pass. Compact later closes
 * these holes and rewrites the indices, so it must not run while Run is walking a list.
 */
#include "platform/core/BehaviourSchedule.h"

#include "platform/core/Behaviour.h"
#include "platform/core/HookGuard.h"

namespace Platform {

void BehaviourSchedule::Track(Behaviour* b) {
    // A behaviour whose empty hook has already cleared the flag is not listed again.
    if (b->_hasUpdate && b->_updateIndex == Behaviour::NotListed) {
        b->_updateIndex = static_cast<uint32_t>(_updates.size());
        _updates.push_back(b);
    }
    if (b->_hasLateUpdate && b->_lateUpdateIndex == Behaviour::NotListed) {
        b->_lateUpdateIndex = static_cast<uint32_t>(_lateUpdates.size());
        _lateUpdates.push_back(b);
    }
}

void BehaviourSchedule::Untrack(Behaviour* b) {
    if (b->_updateIndex != Behaviour::NotListed && b->_updateIndex < _updates.size()) {
        _updates[b->_updateIndex] = nullptr;
        ++_removed;
    }
    if (b->_lateUpdateIndex != Behaviour::NotListed && b->_lateUpdateIndex < _lateUpdates.size()) {
        _lateUpdates[b->_lateUpdateIndex] = nullptr;
        ++_removed;
    }
    b->_updateIndex = Behaviour::NotListed;
    b->_lateUpdateIndex = Behaviour::NotListed;
}

void BehaviourSchedule::QueueStart(Behaviour* b) {
    if (!b->_started && !b->_startQueued) {
        b->_startQueued = true;
        _pendingStart.push_back(b->Handle());
    }
}

void BehaviourSchedule::RunStarts() {
    // Swapping the queue out lets a Start queue others without disturbing this loop; those wait
    // for the next call.
    std::vector<ObjectHandle> pending;
    pending.swap(_pendingStart);
    for (ObjectHandle h : pending) {
        auto* b = dynamic_cast<Behaviour*>(Object::Resolve(h));
        if (b == nullptr) {
            continue;
        }
        // Cleared even if the behaviour is inactive now, so that QueueStart can accept it again
        // later.
        b->_startQueued = false;
        if (b->_activeAndEnabled && !b->_started) {
            // Set before the hook, so a QueueStart from inside Start does nothing.
            b->_started = true;
            HookGuard::Run("Start", b, [b] { b->Start(); });
        }
    }
}

void BehaviourSchedule::Run(bool late) {
    std::vector<Behaviour*>& list = late ? _lateUpdates : _updates;
    size_t n = list.size(); // behaviours created during the pass start next frame anyway
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b == nullptr || !b->_started || !b->_activeAndEnabled) {
            continue;
        }
        if (late) {
            HookGuard::Run("LateUpdate", b, [b] { b->LateUpdate(); });
        } else {
            HookGuard::Run("Update", b, [b] { b->Update(); });
        }
        // The hook may have freed b, so the slot is compared before b is read; Untrack nulls it.
        if (list[i] != b) {
            continue; // destroyed inside its own hook
        }
        bool keep = late ? b->_hasLateUpdate : b->_hasUpdate;
        if (!keep) {
            list[i] = nullptr;
            (late ? b->_lateUpdateIndex : b->_updateIndex) = Behaviour::NotListed;
            ++_removed;
        }
    }
}

void BehaviourSchedule::Compact() {
    // With 40 entries in both lists together, 9 holes stay (36 < 40) and 10 are closed.
    if (_removed < CompactAfterRemovals &&
        _removed * CompactAtOneHoleIn < _updates.size() + _lateUpdates.size()) {
        return;
    }
    auto compact = [](std::vector<Behaviour*>& list, uint32_t Behaviour::*index) {
        size_t w = 0;
        for (Behaviour* b : list) {
            if (b != nullptr) {
                b->*index = static_cast<uint32_t>(w);
                list[w++] = b;
            }
        }
        list.resize(w);
    };
    compact(_updates, &Behaviour::_updateIndex);
    compact(_lateUpdates, &Behaviour::_lateUpdateIndex);
    _removed = 0;
}

void BehaviourSchedule::Clear() {
    _updates.clear();
    _lateUpdates.clear();
    _pendingStart.clear();
    _removed = 0;
}

} // namespace Platform
