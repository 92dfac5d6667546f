#pragma once

#include "platform/routines/Routine.h"
#include "platform/routines/Wait.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

// Identifies a started routine; stale once it has ended or been stopped.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Owns every running routine and resumes them once per frame in the order they
// were started. A frame is only ever destroyed from the scheduler itself, after
// the routine's step has returned, so a routine may stop itself or its owner.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current() { return _current; }
    static void SetCurrent(RoutineScheduler* scheduler) { _current = scheduler; }

    // Runs the first step at once; returns an empty handle when the routine ended in it.
    RoutineHandle Start(Routine routine, const void* owner);
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;

    void SetClock(double scaledTime, double unscaledTime, long frame);
    double ScaledTime() const { return _scaledTime; }
    double UnscaledTime() const { return _unscaledTime; }
    long Frame() const { return _frame; }

    // One routine step for each routine whose wait is over.
    void Tick();
    size_t RunningCount() const { return _running; }

    using ErrorHandler = std::function<void(const std::string&)>;
    void SetErrorHandler(ErrorHandler handler) { _onError = std::move(handler); }

    // Used by the awaitables of the routine being stepped.
    static void SetWait(WaitCondition condition);
    static void SetTimedWait(WaitCondition::Kind kind, double until);
    static void PushNested(std::coroutine_handle<> child);
    // Called as the awaiting routine resumes: throws what ended the routine it awaited.
    static void RethrowNestedError();

private:
    // A running routine's place in start order, holding all a tick needs to decide
    // on and take its step, so a tick walks one array forwards and touches nothing
    // else for a routine that waits on a frame or a clock.
    struct Place {
        std::coroutine_handle<> resume; // the innermost routine's frame; empty once stopped
        double until = 0;
        long waitFrame = 0;
        uint32_t index = 0; // the routine's entry
        WaitCondition::Kind kind = WaitCondition::Kind::Frame;
    };

    // What the rest of the engine asks about a routine, kept apart from the tick's array.
    struct Entry {
        std::vector<std::coroutine_handle<>> stack; // outermost first
        std::function<bool()> predicate;            // for a Predicate wait
        const void* owner = nullptr;
        uint32_t place = 0; // in _order
        uint32_t generation = 1;
        bool alive = false;
        bool stopRequested = false;
        // The owner's other live routines, so stopping them all never walks everyone's.
        uint32_t prevOfOwner = 0;
        uint32_t nextOfOwner = 0;
    };

    // The routine being stepped. Steps nest when a routine starts another, so each
    // names the one it interrupted; a routine stepped from inside another's step may
    // stop the outer one, whose frame must live until its own step returns.
    struct StepState {
        uint32_t index = 0;
        StepState* outer = nullptr;
        double until = 0;
        WaitCondition::Kind kind = WaitCondition::Kind::Frame;
        bool stopRequested = false;
        bool ended = false;             // the outermost routine returned
        std::coroutine_handle<> pushed; // a nested routine to run at once
    };

    uint32_t Allocate();
    void Step(uint32_t index, size_t place);
    void Park(StepState& step, std::coroutine_handle<> top, size_t place);
    bool FinishInner(StepState& step, std::coroutine_handle<>& top);
    bool Ready(const Place& p);
    bool CheckCondition(uint32_t index);
    void Release(uint32_t index);
    void Compact();
    void ReportError(const std::exception_ptr& error);
    void StopEntry(uint32_t index);
    StepState* Stepping(uint32_t index) const;
    void LinkToOwner(uint32_t index);
    void UnlinkFromOwner(uint32_t index);

    std::vector<Entry> _entries; // slot 0 unused
    std::vector<uint32_t> _free;
    std::unordered_map<const void*, uint32_t> _firstOfOwner; // owners with live routines
    // Running routines in start order. A stopped routine leaves its place empty until
    // the tick compacts the array.
    std::vector<Place> _order;
    size_t _running = 0;
    StepState* _step = nullptr; // innermost step on the call stack
    double _scaledTime = 0;
    double _unscaledTime = 0;
    long _frame = 0;
    ErrorHandler _onError;
    std::exception_ptr _nestedError; // handed from a failed nested routine to its awaiter

    static inline RoutineScheduler* _current = nullptr;
};

} // namespace Platform
