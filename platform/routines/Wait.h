#pragma once

#include <coroutine>
#include <functional>

namespace Platform {

// What a suspended routine waits for. The scheduler reads it when deciding whether
// the routine may take its next step.
struct WaitCondition {
    enum class Kind { Frame, ScaledUntil, UnscaledUntil, Predicate, Nested };
    Kind kind = Kind::Frame;
    double until = 0;
    std::function<bool()> predicate;
};

class Wait {
public:
    struct Awaiter {
        WaitCondition condition;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };

    // Seconds of scaled time: stands still while the time scale is 0.
    static Awaiter Seconds(double seconds);
    // Seconds of real time, whatever the time scale.
    static Awaiter SecondsRealtime(double seconds);
    // The next frame's routine step.
    static Awaiter Frame();
    // Checked once per frame from the next frame on; goes on in the first frame it holds.
    static Awaiter Until(std::function<bool()> predicate);
    static Awaiter While(std::function<bool()> predicate);
};

} // namespace Platform
