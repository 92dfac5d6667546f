#pragma once

#include "platform/jobs/JobBody.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// A fixed set of threads that share loops over independent items: a loop's indices are
// cut into ranges of `grain` (the last one shorter), the ranges are handed out to whoever
// is free, the calling thread included, and the call returns once every range is done.
//
// Rules:
// - The ranges depend on the count and the grain only, never on the number of threads, so
//   a body that writes only its own items gives the same results on any number of them.
// - A loop started from inside a body, or while another thread's loop runs, is worked
//   through on the calling thread, range by range in order: nothing waits on itself.
// - A body that throws does not stop the other ranges; once all are done the exception of
//   the lowest range that threw is thrown to the caller, whichever thread ran it.
// - Handing out a loop allocates nothing.
// - A thread that finished its part watches for the next loop (or the last ranges of its
//   own) for up to `SpinTime` before it sleeps: a frame hands out its loops microseconds
//   apart, and waking a sleeping thread costs tens of microseconds.
class JobSystem {
public:
    static constexpr int MaxWorkers = 64;
    static constexpr std::chrono::microseconds SpinTime{100};

    // `workers` threads share each loop, the caller counted: 0 and 1 both work every
    // loop on the calling thread. Clamped to MaxWorkers. A thread the system cannot
    // start leaves it with fewer.
    explicit JobSystem(int workers);
    // Waits for the threads to finish: no loop may be running.
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    // Threads that share a loop, the caller counted.
    int Workers() const { return static_cast<int>(_threads.size()) + 1; }

    // Calls body(begin, end) for consecutive ranges covering [0, count) once each. A
    // grain of 0 counts as 1.
    void ParallelFor(size_t count, size_t grain, JobBody body);

    // The system the engine's loops run on, or null.
    static JobSystem* Current() { return _current; }
    static void SetCurrent(JobSystem* system) { _current = system; }
    // A loop on the current system, or on the calling thread when there is none.
    static void Run(size_t count, size_t grain, JobBody body);

private:
    static void RunInline(size_t count, size_t grain, const JobBody& body);
    void WorkerLoop();
    // Joins the loop of this generation if it is still open; a thread that joined leaves.
    bool Enter(uint64_t generation);
    void Leave();
    // Waits, awake, until `done` holds or the spin time is up; says whether it held.
    template <class Done> static bool Spin(Done&& done);
    // Takes ranges of the open loop until none is left.
    void TakeRanges();
    void Failed(size_t range);

    std::vector<std::thread> _threads;
    // One loop at a time is handed out; a second caller works its loop alone.
    std::mutex _callLock;

    // Guards sleeping and waking, and the error of the open loop.
    std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _done;
    // Threads enter and leave a loop without the lock; they sleep and wake under it.
    std::atomic<uint64_t> _generation{0}; // of the last loop opened
    std::atomic<bool> _open{false};
    std::atomic<bool> _stopping{false};
    std::atomic<int> _inside{0}; // worker threads inside the open loop, or trying to enter
    const JobBody* _body = nullptr;
    size_t _count = 0;
    size_t _grain = 1;
    size_t _ranges = 0;
    std::atomic<size_t> _next{0};
    std::exception_ptr _error;
    size_t _errorRange = 0;

    static inline JobSystem* _current = nullptr;
};

} // namespace Platform
