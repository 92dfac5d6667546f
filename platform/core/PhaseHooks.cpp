/*
 * Keeps the hooks of all phases in one list, in the order they were added, and lets each run pick
 * out those of its phase. Removal just empties an entry; Run skips emptied entries and erases them
 * after its loop.
 */
#include "platform/core/PhaseHooks.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace Platform {

int PhaseHooks::Add(FramePhase phase, std::function<void()> hook) {
    int id = _nextId++;
    _hooks.push_back({id, phase, std::make_shared<std::function<void()>>(std::move(hook))});
    return id;
}

void PhaseHooks::Remove(int id) {
    for (auto& h : _hooks) {
        if (h.id == id) {
            h.call.reset(); // removed lazily: the hook list may be running
            _removed = true;
        }
    }
}

void PhaseHooks::Run(FramePhase phase) {
    // Fixed up front, so hooks added by a running hook are left out; indexes are used because such
    // an addition may reallocate the list.
    size_t n = _hooks.size();
    for (size_t i = 0; i < n; ++i) {
        if (_hooks[i].phase == phase && _hooks[i].call) {
            std::shared_ptr<std::function<void()>> call = _hooks[i].call;
            try {
                (*call)();
            } catch (const std::exception& ex) {
                Log::Error(std::string("A frame system failed: ") + ex.what());
            }
        }
    }
    if (_removed) {
        _hooks.erase(std::remove_if(_hooks.begin(), _hooks.end(), [](const Hook& h) { return !h.call; }),
                     _hooks.end());
        _removed = false;
    }
}

} // namespace Platform
