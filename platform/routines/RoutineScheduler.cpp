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

// The error is cleared as it is thrown, so it surfaces at one co_await and cannot reappear at a
// later one.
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

void Wait::TimeAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
    RoutineScheduler::SetTimedWait(kind, until);
}

Wait::TimeAwaiter Wait::Seconds(double seconds) {
    auto* s = RoutineScheduler::Current();
    return {WaitCondition::Kind::ScaledUntil, (s ? s->ScaledTime() : 0) + seconds};
}

Wait::TimeAwaiter Wait::SecondsRealtime(double seconds) {
    auto* s = RoutineScheduler::Current();
    return {WaitCondition::Kind::UnscaledUntil, (s ? s->UnscaledTime() : 0) + seconds};
}

Wait::Awaiter Wait::Until(std::function<bool()> predicate) {
    return Awaiter{{WaitCondition::Kind::Predicate, 0, std::move(predicate)}};
}

Wait::Awaiter Wait::While(std::function<bool()> predicate) {
    return Until([p = std::move(predicate)] { return !p(); });
}

RoutineScheduler::RoutineScheduler() {
    // Fills slot 0, because index 0 stands for an empty handle and for "nothing is being stepped".
    _entries.emplace_back();
}

RoutineScheduler::~RoutineScheduler() {
    // `_current` is still set here, so destructors of routine locals can reach the scheduler while
    // their frames are destroyed.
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
    e.predicate = nullptr;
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
    std::coroutine_handle<> root = routine.Release();
    e.stack.push_back(root);
    ++_running;
    RoutineHandle handle{index, e.generation};
    e.place = static_cast<uint32_t>(_order.size());
    _order.push_back(Place{root, 0, 0, index, WaitCondition::Kind::Frame});
    Step(index, e.place);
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

RoutineScheduler::StepState* RoutineScheduler::Stepping(uint32_t index) const {
    for (StepState* s = _step; s != nullptr; s = s->outer) {
        if (s->index == index) {
            return s;
        }
    }
    return nullptr;
}

void RoutineScheduler::StopEntry(uint32_t index) {
    if (StepState* step = Stepping(index)) {
        step->stopRequested = true; // destroyed once its step returns
        _entries[index].stopRequested = true;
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
    e.predicate = nullptr;
    UnlinkFromOwner(index);
    ++e.generation;
    --_running;
    _free.push_back(index);
    _order[e.place].resume = {};
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        it->destroy();
    }
}

void RoutineScheduler::SetClock(double scaledTime, double unscaledTime, long frame) {
    _scaledTime = scaledTime;
    _unscaledTime = unscaledTime;
    _frame = frame;
}

bool RoutineScheduler::Ready(const Place& p) {
    if (_frame <= p.waitFrame) {
        return false; // never twice in the frame that set the wait
    }
    switch (p.kind) {
    case WaitCondition::Kind::Frame:
        return true;
    case WaitCondition::Kind::ScaledUntil:
        return _scaledTime + TimeEpsilon >= p.until;
    case WaitCondition::Kind::UnscaledUntil:
        return _unscaledTime + TimeEpsilon >= p.until;
    case WaitCondition::Kind::Predicate:
        return CheckCondition(p.index);
    case WaitCondition::Kind::Nested:
        return true;
    }
    return true;
}

bool RoutineScheduler::CheckCondition(uint32_t index) {
    // The condition runs outside the table: it may start routines, and the table's growth
    // would move a condition that holds its captures in place while it runs.
    std::function<bool()> predicate = std::move(_entries[index].predicate);
    if (!predicate) {
        return true;
    }
    uint32_t generation = _entries[index].generation;
    bool met = predicate();
    Entry& e = _entries[index];
    if (e.alive && e.generation == generation && !e.predicate) {
        e.predicate = std::move(predicate); // still waiting on it, unless it stopped its own routine
    }
    return met;
}

void RoutineScheduler::Tick() {
    size_t count = _order.size(); // routines started during the tick wait for the next one
    for (size_t i = 0; i < count; ++i) {
        const Place& place = _order[i];
        if (!place.resume) {
            continue;
        }
        uint32_t index = place.index; // a predicate may start routines and move _order
        bool ready = place.kind == WaitCondition::Kind::Frame ? _frame > place.waitFrame : Ready(place);
        if (ready && _order[i].resume) { // a condition may have stopped its own routine
            Step(index, i);
        }
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (_order.size() <= _running * 2 + 16) {
        return;
    }
    size_t kept = 0;
    for (const Place& place : _order) {
        if (place.resume) {
            _entries[place.index].place = static_cast<uint32_t>(kept);
            _order[kept++] = place;
        }
    }
    _order.resize(kept);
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

void RoutineScheduler::Step(uint32_t index, size_t place) {
    StepState step;
    step.index = index;
    step.outer = _step;
    _step = &step;
    std::coroutine_handle<> top;
    {
        const Place& p = _order[place];
        top = p.resume;
        // A routine that suspends on an awaitable of its own keeps the wait it had.
        step.kind = p.kind;
        step.until = p.until;
    }
    for (;;) {
        top.resume();
        if (step.stopRequested) {
            break;
        }
        if (step.pushed) {
            top = std::exchange(step.pushed, {}); // a nested routine: run its first step now
            continue;
        }
        if (!top.done()) {
            Park(step, top, place);
            break;
        }
        if (!FinishInner(step, top)) {
            break;
        }
    }
    _step = step.outer;
    if (step.stopRequested || step.ended) {
        Release(index);
    }
}

void RoutineScheduler::Park(StepState& step, std::coroutine_handle<> top, size_t place) {
    Place& p = _order[place]; // the step may have started routines and moved _order
    if (p.kind == WaitCondition::Kind::Predicate && step.kind != WaitCondition::Kind::Predicate) {
        _entries[step.index].predicate = nullptr; // what it captured goes with the wait
    }
    p.resume = top;
    p.kind = step.kind;
    p.until = step.until;
    p.waitFrame = _frame;
}

bool RoutineScheduler::FinishInner(StepState& step, std::coroutine_handle<>& top) {
    std::exception_ptr error = Routine::Handle::from_address(top.address()).promise().error;
    _entries[step.index].stack.pop_back();
    top.destroy(); // may run destructors that start routines and move _entries
    Entry& rest = _entries[step.index];
    if (rest.stack.empty()) {
        ReportError(error);
        step.ended = true;
        return false;
    }
    if (step.stopRequested) {
        return false;
    }
    // The outer routine continues after its co_await in this same step; a failure
    // of the inner one is rethrown there, so it never goes on as if all went well.
    _nestedError = error;
    top = rest.stack.back();
    return true;
}

void RoutineScheduler::SetWait(WaitCondition condition) {
    auto* s = _current;
    if (s == nullptr || s->_step == nullptr) {
        return;
    }
    StepState& step = *s->_step;
    step.kind = condition.kind;
    step.until = condition.until;
    // Conditions are rare beside frame and clock waits: kept with the routine, off the hot array.
    s->_entries[step.index].predicate = std::move(condition.predicate);
}

void RoutineScheduler::SetTimedWait(WaitCondition::Kind kind, double until) {
    auto* s = _current;
    if (s == nullptr || s->_step == nullptr) {
        return;
    }
    StepState& step = *s->_step;
    step.kind = kind;
    step.until = until;
}

void RoutineScheduler::PushNested(std::coroutine_handle<> child) {
    auto* s = _current;
    if (s == nullptr || s->_step == nullptr) {
        if (child) {
            child.destroy();
        }
        return;
    }
    // On the stack at once, so stopping the routine before the child runs frees it too.
    s->_entries[s->_step->index].stack.push_back(child);
    s->_step->pushed = child;
}

} // namespace Platform
