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
    static void PushNested(std::coroutine_handle<> child);
    // Called as the awaiting routine resumes: throws what ended the routine it awaited.
    static void RethrowNestedError();

private:
    struct Entry {
        std::vector<std::coroutine_handle<>> stack; // outermost first
        const void* owner = nullptr;
        WaitCondition wait;
        long waitFrame = 0;
        uint32_t generation = 1;
        bool alive = false;
        bool stopRequested = false;
        // On the call stack right now: a routine stepped from inside another's step
        // may stop the outer one, whose frame must live until its own step returns.
        bool stepping = false;
        // The owner's other live routines, so stopping them all never walks everyone's.
        uint32_t prevOfOwner = 0;
        uint32_t nextOfOwner = 0;
    };

    uint32_t Allocate();
    void Step(uint32_t index);
    bool Ready(const Entry& e) const;
    void Release(uint32_t index);
    void Compact();
    void ReportError(const std::exception_ptr& error);
    void StopEntry(uint32_t index);
    void LinkToOwner(uint32_t index);
    void UnlinkFromOwner(uint32_t index);

    std::vector<Entry> _entries; // slot 0 unused
    std::vector<uint32_t> _free;
    std::unordered_map<const void*, uint32_t> _firstOfOwner; // owners with live routines
    // Running routines in start order. A slot is reused by later routines, so each
    // place names the generation it was taken for; places of ended routines are stale.
    std::vector<RoutineHandle> _order;
    size_t _running = 0;
    uint32_t _stepping = 0; // entry being stepped, 0 when none
    double _scaledTime = 0;
    double _unscaledTime = 0;
    long _frame = 0;
    ErrorHandler _onError;
    std::exception_ptr _nestedError; // handed from a failed nested routine to its awaiter

    static inline RoutineScheduler* _current = nullptr;
};

} // namespace Platform
