#include "platform/routines/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Platform {

namespace {
// Tolerance for summed frame steps, so 60 steps of 1/60 s satisfy a one-second wait.
constexpr double TimeEpsilon = 1e-7;
} // namespace

void Routine::await_resume() const {
    RoutineScheduler::RethrowNestedError();
}

void RoutineScheduler::RethrowNestedError() {
    if (_current != nullptr && _current->_nestedError) {
        std::rethrow_exception(std::exchange(_current->_nestedError, nullptr));
    }
}

void Routine::await_suspend(std::coroutine_handle<> awaiting) {
    (void)awaiting;
    // The scheduler resumes the child right after this returns, and the awaiting
    // routine again once the child is done.
    RoutineScheduler::PushNested(Release());
}

void Wait::Awaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutineScheduler::SetWait(std::move(condition));
}

Wait::Awaiter Wait::Seconds(double seconds) {
    auto* s = RoutineScheduler::Current();
    return Awaiter{{WaitCondition::Kind::ScaledUntil, (s ? s->ScaledTime() : 0) + seconds, {}}};
}

Wait::Awaiter Wait::SecondsRealtime(double seconds) {
    auto* s = RoutineScheduler::Current();
    return Awaiter{{WaitCondition::Kind::UnscaledUntil, (s ? s->UnscaledTime() : 0) + seconds, {}}};
}

Wait::Awaiter Wait::Frame() {
    return Awaiter{{WaitCondition::Kind::Frame, 0, {}}};
}

Wait::Awaiter Wait::Until(std::function<bool()> predicate) {
    return Awaiter{{WaitCondition::Kind::Predicate, 0, std::move(predicate)}};
}

Wait::Awaiter Wait::While(std::function<bool()> predicate) {
    return Until([p = std::move(predicate)] { return !p(); });
}

RoutineScheduler::RoutineScheduler() {
    _entries.emplace_back();
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    if (_current == this) {
        _current = nullptr;
    }
}

uint32_t RoutineScheduler::Allocate() {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[index];
    e.alive = true;
    e.stopRequested = false;
    e.stack.clear();
    e.wait = {};
    return index;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.Valid()) {
        return {};
    }
    uint32_t index = Allocate();
    Entry& e = _entries[index];
    e.owner = owner;
    LinkToOwner(index);
    e.stack.push_back(routine.Release());
    ++_running;
    RoutineHandle handle{index, e.generation};
    _order.push_back(handle);
    Step(index);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.index == 0 || handle.index >= _entries.size()) {
        return false;
    }
    const Entry& e = _entries[handle.index];
    return e.alive && !e.stopRequested && e.generation == handle.generation;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) {
        return;
    }
    StopEntry(handle.index);
}

void RoutineScheduler::StopEntry(uint32_t index) {
    if (_entries[index].stepping) {
        _entries[index].stopRequested = true; // destroyed once its step returns
        return;
    }
    Release(index);
}

void RoutineScheduler::StopAll(const void* owner) {
    auto first = _firstOfOwner.find(owner);
    if (first == _firstOfOwner.end()) {
        return;
    }
    // Stopping one may run frame destructors that start or stop others, so the owner's
    // routines are taken first; they stop in slot order, as a walk of every slot would.
    std::vector<uint32_t> owned;
    for (uint32_t i = first->second; i != 0; i = _entries[i].nextOfOwner) {
        owned.push_back(i);
    }
    std::sort(owned.begin(), owned.end());
    for (uint32_t i : owned) {
        Entry& e = _entries[i];
        if (e.alive && e.owner == owner) {
            StopEntry(i);
        }
    }
}

void RoutineScheduler::LinkToOwner(uint32_t index) {
    Entry& e = _entries[index];
    auto [first, added] = _firstOfOwner.try_emplace(e.owner, index);
    e.prevOfOwner = 0;
    e.nextOfOwner = added ? 0 : first->second;
    if (!added) {
        _entries[first->second].prevOfOwner = index;
        first->second = index;
    }
}

void RoutineScheduler::UnlinkFromOwner(uint32_t index) {
    Entry& e = _entries[index];
    if (e.nextOfOwner != 0) {
        _entries[e.nextOfOwner].prevOfOwner = e.prevOfOwner;
    }
    if (e.prevOfOwner != 0) {
        _entries[e.prevOfOwner].nextOfOwner = e.nextOfOwner;
    } else if (e.nextOfOwner != 0) {
        _firstOfOwner[e.owner] = e.nextOfOwner;
    } else {
        _firstOfOwner.erase(e.owner);
    }
    e.prevOfOwner = 0;
    e.nextOfOwner = 0;
}

void RoutineScheduler::StopEverything() {
    for (uint32_t i = 1; i < _entries.size(); ++i) {
        if (_entries[i].alive) {
            StopEntry(i);
        }
    }
}

void RoutineScheduler::Release(uint32_t index) {
    Entry& e = _entries[index];
    if (!e.alive) {
        return;
    }
    // Take the frames out first: destroying a frame runs destructors of its locals,
    // which may call back into the scheduler.
    auto stack = std::move(e.stack);
    e.stack.clear();
    e.alive = false;
    e.stopRequested = false;
    e.wait = {};
    UnlinkFromOwner(index);
    ++e.generation;
    --_running;
    _free.push_back(index);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        it->destroy();
    }
}

void RoutineScheduler::SetClock(double scaledTime, double unscaledTime, long frame) {
    _scaledTime = scaledTime;
    _unscaledTime = unscaledTime;
    _frame = frame;
}

bool RoutineScheduler::Ready(const Entry& e) const {
    if (_frame <= e.waitFrame) {
        return false; // never twice in the frame that set the wait
    }
    switch (e.wait.kind) {
    case WaitCondition::Kind::Frame:
        return true;
    case WaitCondition::Kind::ScaledUntil:
        return _scaledTime + TimeEpsilon >= e.wait.until;
    case WaitCondition::Kind::UnscaledUntil:
        return _unscaledTime + TimeEpsilon >= e.wait.until;
    case WaitCondition::Kind::Predicate:
        return !e.wait.predicate || e.wait.predicate();
    case WaitCondition::Kind::Nested:
        return true;
    }
    return true;
}

void RoutineScheduler::Tick() {
    size_t count = _order.size(); // routines started during the tick wait for the next one
    for (size_t i = 0; i < count; ++i) {
        RoutineHandle place = _order[i];
        Entry& e = _entries[place.index];
        if (!e.alive || e.stopRequested || e.generation != place.generation) {
            continue;
        }
        if (Ready(e)) {
            Step(place.index);
        }
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (_order.size() <= _running * 2 + 16) {
        return;
    }
    std::erase_if(_order, [this](RoutineHandle place) { return !IsRunning(place); });
}

void RoutineScheduler::ReportError(const std::exception_ptr& error) {
    if (!error || !_onError) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        _onError(std::string("A routine stopped with an error: ") + ex.what());
    } catch (...) {
        _onError("A routine stopped with an unknown error.");
    }
}

void RoutineScheduler::Step(uint32_t index) {
    uint32_t previous = _stepping;
    _stepping = index;
    _entries[index].stepping = true;
    for (;;) {
        size_t depth = _entries[index].stack.size();
        std::coroutine_handle<> current = _entries[index].stack.back();
        current.resume();
        Entry& after = _entries[index]; // resume may have grown _entries
        if (after.stopRequested) {
            break;
        }
        if (after.stack.size() > depth) {
            continue; // a nested routine was pushed: run its first step now
        }
        auto top = after.stack.back();
        if (!top.done()) {
            after.waitFrame = _frame;
            break;
        }
        std::exception_ptr error = Routine::Handle::from_address(top.address()).promise().error;
        after.stack.pop_back();
        top.destroy(); // may run destructors that start routines and move _entries
        Entry& rest = _entries[index];
        if (rest.stack.empty()) {
            ReportError(error);
            break;
        }
        if (rest.stopRequested) {
            break;
        }
        // The outer routine continues after its co_await in this same step; a failure
        // of the inner one is rethrown there, so it never goes on as if all went well.
        _nestedError = error;
    }
    _stepping = previous;
    Entry& e = _entries[index];
    e.stepping = false;
    if (e.stopRequested || e.stack.empty()) {
        e.stopRequested = false;
        Release(index);
    }
}

void RoutineScheduler::SetWait(WaitCondition condition) {
    auto* s = _current;
    if (s == nullptr || s->_stepping == 0) {
        return;
    }
    s->_entries[s->_stepping].wait = std::move(condition);
}

void RoutineScheduler::PushNested(std::coroutine_handle<> child) {
    auto* s = _current;
    if (s == nullptr || s->_stepping == 0) {
        if (child) {
            child.destroy();
        }
        return;
    }
    s->_entries[s->_stepping].stack.push_back(child);
}

} // namespace Platform
