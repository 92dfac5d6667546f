#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace Platform {

class RoutineScheduler;

// A timed routine: a coroutine that a behaviour starts and the scheduler resumes
// from frame to frame. It is lazy: nothing runs until it is started, and then its
// first step runs at once. A routine may `co_await` another routine, which then
// runs to its end before the outer one goes on.
//
// Routines must take their parameters by value: a reference or string_view
// parameter would dangle once the caller's frame is gone.
class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation; // the routine awaiting this one, if any
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    // Hands the frame over to the scheduler, which then owns it.
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it as a nested step of the awaiting routine. An error
    // that ends the awaited routine is rethrown at the awaiting co_await.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const;

private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

} // namespace Platform
