#include "platform/jobs/JobSystem.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <limits>
#include <string>
#include <system_error>

namespace Platform {

namespace {
// Set while this thread runs a body: a loop it starts then is worked through in place
// instead of waiting for threads that may all be busy with the outer one.
thread_local bool insideBody = false;

class InsideBody {
public:
    InsideBody() : _was(insideBody) { insideBody = true; }
    ~InsideBody() { insideBody = _was; }
    InsideBody(const InsideBody&) = delete;
    InsideBody& operator=(const InsideBody&) = delete;

private:
    bool _was;
};

size_t RangesOf(size_t count, size_t grain) {
    return count / grain + (count % grain != 0 ? 1 : 0);
}

// Checks between two looks at the clock while spinning: a look costs about as much as
// a few dozen pauses.
constexpr int PausesPerClockCheck = 64;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
} // namespace

template <class Done> bool JobSystem::Spin(Done&& done) {
    auto until = std::chrono::steady_clock::now() + SpinTime;
    while (true) {
        for (int i = 0; i < PausesPerClockCheck; ++i) {
            if (done()) {
                return true;
            }
            Pause();
        }
        if (std::chrono::steady_clock::now() >= until) {
            return done();
        }
    }
}

JobSystem::JobSystem(int workers) {
    int threads = std::clamp(workers, 1, MaxWorkers) - 1;
    _threads.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i) {
        try {
            _threads.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error& e) {
            Log::Warning("Only " + std::to_string(i + 1) + " of " + std::to_string(threads + 1) +
                         " job workers could be started (" + e.what() +
                         "); the rest of the work waits for them.");
            break;
        }
    }
}

JobSystem::~JobSystem() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _stopping.store(true);
    }
    _wake.notify_all();
    for (std::thread& t : _threads) {
        t.join();
    }
    if (_current == this) {
        _current = nullptr;
    }
}

void JobSystem::Run(size_t count, size_t grain, JobBody body) {
    if (JobSystem* system = _current) {
        system->ParallelFor(count, grain, body);
    } else {
        RunInline(count, std::max<size_t>(grain, 1), body);
    }
}

void JobSystem::RunInline(size_t count, size_t grain, const JobBody& body) {
    // The same ranges in the same order as shared out, and the same rule for a throw.
    InsideBody inside;
    std::exception_ptr error;
    for (size_t begin = 0; begin < count; begin += std::min(grain, count - begin)) {
        try {
            body(begin, begin + std::min(grain, count - begin));
        } catch (...) {
            if (!error) {
                error = std::current_exception();
            }
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void JobSystem::ParallelFor(size_t count, size_t grain, JobBody body) {
    grain = std::max<size_t>(grain, 1);
    if (count == 0) {
        return;
    }
    size_t ranges = RangesOf(count, grain);
    if (_threads.empty() || ranges == 1 || insideBody || !_callLock.try_lock()) {
        RunInline(count, grain, body);
        return;
    }
    std::lock_guard<std::mutex> call(_callLock, std::adopt_lock);
    // No thread is inside and none can enter while the loop is closed, so its fields are
    // the caller's alone until it opens.
    _body = &body;
    _count = count;
    _grain = grain;
    _ranges = ranges;
    _next.store(0, std::memory_order_relaxed);
    _error = nullptr;
    _errorRange = std::numeric_limits<size_t>::max();
    _open.store(true);
    _generation.fetch_add(1);
    {
        // A thread about to sleep either saw the new loop or is asleep and is woken.
        std::lock_guard<std::mutex> guard(_lock);
    }
    // Each thread woken wakes the next while ranges are left: a wake-up costs its waker
    // several microseconds on a virtual machine, and the caller has ranges to work.
    _wake.notify_one();
    TakeRanges();
    // Every range is taken: no one may enter now, and those inside finish theirs.
    _open.store(false);
    if (!Spin([this] { return _inside.load() == 0; })) {
        std::unique_lock<std::mutex> lock(_lock);
        _done.wait(lock, [this] { return _inside.load() == 0; });
    }
    _body = nullptr;
    std::exception_ptr error = std::move(_error);
    _error = nullptr;
    if (error) {
        std::rethrow_exception(error);
    }
}

bool JobSystem::Enter(uint64_t generation) {
    // Counted first, then checked: the caller closes first, then waits for the count, so
    // either it waits for this thread or this thread sees the loop closed.
    _inside.fetch_add(1);
    if (_open.load() && _generation.load() == generation) {
        return true;
    }
    Leave();
    return false;
}

void JobSystem::Leave() {
    if (_inside.fetch_sub(1) == 1) {
        // The caller may be asleep waiting for the last one out.
        std::lock_guard<std::mutex> guard(_lock);
        _done.notify_one();
    }
}

void JobSystem::WorkerLoop() {
    uint64_t seen = 0;
    auto news = [&] { return _stopping.load(std::memory_order_relaxed) || _generation.load() != seen; };
    while (true) {
        if (!Spin(news)) {
            std::unique_lock<std::mutex> lock(_lock);
            _wake.wait(lock, news);
        }
        if (_stopping.load()) {
            return;
        }
        uint64_t generation = _generation.load();
        if (Enter(generation)) {
            if (_next.load(std::memory_order_relaxed) < _ranges) {
                _wake.notify_one();
            }
            TakeRanges();
            seen = generation;
            Leave();
        } else if (!_open.load()) {
            seen = generation; // closed before this thread came: passed over
        }
    }
}

void JobSystem::TakeRanges() {
    InsideBody inside;
    while (true) {
        size_t range = _next.fetch_add(1, std::memory_order_relaxed);
        if (range >= _ranges) {
            return;
        }
        size_t begin = range * _grain;
        try {
            (*_body)(begin, std::min(_count, begin + _grain));
        } catch (...) {
            Failed(range);
        }
    }
}

void JobSystem::Failed(size_t range) {
    std::lock_guard<std::mutex> guard(_lock);
    if (range < _errorRange) {
        _errorRange = range;
        _error = std::current_exception();
    }
}

} // namespace Platform
