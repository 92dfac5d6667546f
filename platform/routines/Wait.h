#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace Platform {

// What a suspended routine waits for. The scheduler reads it when deciding whether
// the routine may take its next step.
struct WaitCondition {
    enum class Kind : uint8_t { Frame, ScaledUntil, UnscaledUntil, Predicate, Nested };
    Kind kind = Kind::Frame;
    double until = 0;
    std::function<bool()> predicate;
};

class Wait {
public:
    // A wait on the next frame or on a clock. It carries no callable, so the waits
    // that thousands of routines take every frame cost two words on the stack.
    struct TimeAwaiter {
        WaitCondition::Kind kind;
        double until;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept;
        void await_resume() const noexcept {}
    };
    struct Awaiter {
        WaitCondition condition;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };

    // Seconds of scaled time: stands still while the time scale is 0.
    static TimeAwaiter Seconds(double seconds);
    // Seconds of real time, whatever the time scale.
    static TimeAwaiter SecondsRealtime(double seconds);
    // The next frame's routine step.
    static TimeAwaiter Frame() { return {WaitCondition::Kind::Frame, 0}; }
    // Checked once per frame from the next frame on; goes on in the first frame it holds.
    static Awaiter Until(std::function<bool()> predicate);
    static Awaiter While(std::function<bool()> predicate);
};

} // namespace Platform
