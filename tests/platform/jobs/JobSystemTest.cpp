/*
 * Exercises the job system's loops under real threads, checking which index ranges reach the body,
 * on which threads, and what comes back to the caller. Many tests hand a loop a recorder that
 * counts visits per index and notes each range, then compare the sorted record with a split worked
 * out serially. Sorting removes the scheduling order, so only the set of ranges matters. Other
 * tests provoke particular timings: loops close together, loops within loops, two callers at once,
 * bodies that throw. The record is read only after the loop has returned.
 */
#include "platform/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Platform;

namespace {

using Range = std::pair<size_t, size_t>;

// Every range a loop handed out, and how often each index was visited.
struct Journal {
    std::mutex lock;
    std::vector<Range> ranges;
    // Counted outside the lock, so the counters are atomic; two threads wrongly given the same
    // index would still show up as 2.
    std::vector<std::atomic<int>> visits;
    std::set<std::thread::id> threads;

    // Atomics can be neither copied nor moved, so the vector gets its full size here and can't
    // grow later.
    explicit Journal(size_t count) : visits(count) {}

    void operator()(size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            visits[i].fetch_add(1);
        }
        // The vector and the set can't take concurrent inserts, unlike the counters above.
        std::lock_guard<std::mutex> guard(lock);
        ranges.emplace_back(begin, end);
        threads.insert(std::this_thread::get_id());
    }

    // Reads the ranges without taking the lock, so call it only once no loop is still writing to
    // this journal.
    std::vector<Range> Sorted() {
        std::vector<Range> r = ranges;
        std::sort(r.begin(), r.end());
        return r;
    }
};

// The expected split, worked out serially: 1001 items by 10 give 101 ranges, the last being 1000
// to 1001. The grain must not be zero, or the loop would never advance.
std::vector<Range> FixedSplit(size_t count, size_t grain) {
    std::vector<Range> r;
    for (size_t b = 0; b < count; b += grain) {
        r.emplace_back(b, std::min(count, b + grain));
    }
    return r;
}

} // namespace

// The name becomes the test's suffix, so it must be unique within the suite and hold only
// characters GoogleTest accepts.
struct LoopCase {
    const char* name;
    int workers;
    size_t count;
    size_t grain;
};

class ParallelForCoverage : public ::testing::TestWithParam<LoopCase> {};

// The ranges are the same whatever the number of threads, and together they visit every
// index exactly once.
TEST_P(ParallelForCoverage, VisitsEveryIndexOnceInTheFixedRanges) {
    const LoopCase& c = GetParam();
    JobSystem jobs(c.workers);
    Journal journal(c.count);
    jobs.ParallelFor(c.count, c.grain, journal);
    // A grain of zero is expected to act as one: 5 items give five ranges of one index.
    EXPECT_EQ(journal.Sorted(), FixedSplit(c.count, std::max<size_t>(c.grain, 1)));
    for (size_t i = 0; i < c.count; ++i) {
        ASSERT_EQ(journal.visits[i].load(), 1) << "index " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, ParallelForCoverage,
    ::testing::Values(LoopCase{"EmptyOnNoThreads", 0, 0, 8}, LoopCase{"EmptyOnFour", 4, 0, 8},
                      LoopCase{"OneItem", 4, 1, 64}, LoopCase{"FewerItemsThanThreads", 8, 3, 1},
                      LoopCase{"GrainZeroIsOne", 4, 5, 0}, LoopCase{"OneRangeExactly", 4, 64, 64},
                      LoopCase{"ShortLastRange", 3, 1001, 10}, LoopCase{"CallerOnly", 1, 1000, 7},
                      LoopCase{"ZeroWorkersIsCallerOnly", 0, 1000, 7}, LoopCase{"Horde", 4, 100000, 64},
                      LoopCase{"ManyThreads", 16, 5000, 3}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(JobSystem, CountsTheCallerAmongItsWorkersAndClampsTheCount) {
    EXPECT_EQ(JobSystem(0).Workers(), 1);
    EXPECT_EQ(JobSystem(1).Workers(), 1);
    EXPECT_EQ(JobSystem(4).Workers(), 4);
    EXPECT_EQ(JobSystem(-3).Workers(), 1);
    EXPECT_EQ(JobSystem(1000).Workers(), JobSystem::MaxWorkers);
}

TEST(JobSystem, SharesALoopBetweenThreads) {
    JobSystem jobs(4);
    // Each range waits for a second thread to show up: on the caller alone it would
    // time out.
    std::atomic<int> arrived{0};
    std::atomic<bool> met{false};
    Journal journal(8);
    jobs.ParallelFor(8, 1, [&](size_t b, size_t e) {
        arrived.fetch_add(1);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!met && std::chrono::steady_clock::now() < until) {
            // The guard lasts for one pass only, so other threads can get in between passes. It
            // must also be gone before the journal is called below, which takes the same
            // non-recursive mutex.
            std::lock_guard<std::mutex> guard(journal.lock);
            // Checked before this thread adds itself, so it turns true on a pass after two
            // different threads have registered. The set never shrinks, so it can't fall back to
            // false.
            met = journal.threads.size() >= 2;
            journal.threads.insert(std::this_thread::get_id());
        }
        journal(b, e);
    });
    EXPECT_TRUE(met);
    EXPECT_GE(journal.threads.size(), 2u);
}

// Loops back to back (threads still spinning), a little apart, and far enough apart
// that the threads fell asleep: a thread that comes late to a closed loop must neither
// run a range of it nor miss the next one, and a loop's body never runs once it returned.
TEST(JobSystem, LoopsInQuickSuccessionEachVisitTheirOwnIndicesOnce) {
    JobSystem jobs(4);
    std::atomic<int> stale{0};
    for (int loop = 0; loop < 600; ++loop) {
        // Cycles through gaps of 0, 30 and 300 microseconds. The wait below spins instead of
        // sleeping, since a sleep could overshoot such short times.
        auto gap = std::chrono::microseconds(loop % 3 == 0 ? 0 : loop % 3 == 1 ? 30 : 300);
        auto until = std::chrono::steady_clock::now() + gap;
        while (std::chrono::steady_clock::now() < until) {
        }
        // Counts cycle through 8, 15, 22, 29 and 36, so neighbouring loops differ in size and a
        // range taken from the wrong one is easier to notice.
        size_t count = 8 + static_cast<size_t>(loop % 5) * 7;
        std::vector<std::atomic<int>> visits(count);
        std::atomic<bool> returned{false};
        jobs.ParallelFor(count, 1, [&](size_t b, size_t e) {
            stale += returned.load() ? 1 : 0;
            for (size_t i = b; i < e; ++i) {
                visits[i].fetch_add(1);
            }
        });
        returned = true;
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(visits[i].load(), 1) << "loop " << loop << ", index " << i;
        }
    }
    EXPECT_EQ(stale.load(), 0);
}

TEST(JobSystem, ALoopInsideABodyRunsInPlace) {
    JobSystem jobs(4);
    constexpr size_t Outer = 16;
    constexpr size_t Inner = 100;
    std::vector<std::atomic<int>> visits(Outer * Inner);
    jobs.ParallelFor(Outer, 1, [&](size_t ob, size_t oe) {
        for (size_t o = ob; o < oe; ++o) {
            std::thread::id self = std::this_thread::get_id();
            // A plain bool is enough only because the inner loop is expected to stay on this
            // thread.
            bool stayed = true;
            jobs.ParallelFor(Inner, 8, [&](size_t b, size_t e) {
                stayed = stayed && std::this_thread::get_id() == self;
                for (size_t i = b; i < e; ++i) {
                    // Each outer item owns a block of 100 counters: outer 2, inner 5 lands on 205.
                    visits[o * Inner + i].fetch_add(1);
                }
            });
            EXPECT_TRUE(stayed);
        }
    });
    for (const std::atomic<int>& v : visits) {
        ASSERT_EQ(v.load(), 1);
    }
}

TEST(JobSystem, LoopsFromTwoThreadsAtOnceBothFinish) {
    JobSystem jobs(4);
    constexpr size_t Count = 20000;
    Journal first(Count);
    Journal second(Count);
    for (int round = 0; round < 50; ++round) {
        std::thread other([&] {
            jobs.ParallelFor(Count / 50, 16, [&](size_t b, size_t e) {
                // Each round covers its own 400 indices: in round 3, range 16 to 32 is recorded as
                // 1216 to 1232. Fifty rounds fill all 20000 once.
                first(b + round * Count / 50, e + round * Count / 50);
            });
        });
        jobs.ParallelFor(Count / 50, 16,
                         [&](size_t b, size_t e) { second(b + round * Count / 50, e + round * Count / 50); });
        // The thread's lambda refers to the round counter, so it must finish before the counter
        // moves on.
        other.join();
    }
    for (size_t i = 0; i < Count; ++i) {
        ASSERT_EQ(first.visits[i].load(), 1);
        ASSERT_EQ(second.visits[i].load(), 1);
    }
}

class ParallelForThrow : public ::testing::TestWithParam<int> {};

// The other ranges still run, the caller gets the lowest range's exception whichever
// thread threw first, and the system takes the next loop as before.
TEST_P(ParallelForThrow, FinishesTheOtherRangesAndThrowsTheLowestRangesError) {
    JobSystem jobs(GetParam());
    for (int round = 0; round < 20; ++round) {
        Journal journal(100);
        try {
            jobs.ParallelFor(100, 5, [&](size_t b, size_t e) {
                // Recorded before the throw, so the two failing ranges also appear in the journal.
                // With a grain of 5, both 35 and 80 are range starts.
                journal(b, e);
                if (b == 35 || b == 80) {
                    throw std::runtime_error("range " + std::to_string(b));
                }
            });
            FAIL() << "no exception reached the caller";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "range 35");
        }
        EXPECT_EQ(journal.Sorted(), FixedSplit(100, 5));
    }
    Journal after(1000);
    // The same system that has just been through twenty failing loops.
    jobs.ParallelFor(1000, 10, after);
    EXPECT_EQ(after.Sorted(), FixedSplit(1000, 10));
}

INSTANTIATE_TEST_SUITE_P(Workers, ParallelForThrow, ::testing::Values(1, 2, 4, 8));

TEST(JobSystem, RunUsesTheCurrentSystemOrTheCallingThread) {
    ASSERT_EQ(JobSystem::Current(), nullptr);
    Journal alone(100);
    JobSystem::Run(100, 0, alone);
    EXPECT_EQ(alone.Sorted(), FixedSplit(100, 1));
    // Exactly one thread id, the caller's, shows that nothing was handed to another thread.
    EXPECT_EQ(alone.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    {
        JobSystem jobs(4);
        JobSystem::SetCurrent(&jobs);
        Journal shared(1000);
        JobSystem::Run(1000, 10, shared);
        EXPECT_EQ(shared.Sorted(), FixedSplit(1000, 10));
    }
    // A system that goes away is no longer current.
    EXPECT_EQ(JobSystem::Current(), nullptr);
}

TEST(JobSystem, StartsAndStopsCleanlyWithOrWithoutWork) {
    for (int round = 0; round < 50; ++round) {
        // Worker counts run from 1 to 8. Even rounds, with 1, 3, 5 or 7 workers, run a loop; odd
        // rounds, with 2, 4, 6 or 8, are destroyed without ever getting one.
        JobSystem jobs(1 + round % 8);
        if (round % 2 == 0) {
            Journal journal(64);
            jobs.ParallelFor(64, 1, journal);
            ASSERT_EQ(journal.Sorted(), FixedSplit(64, 1));
        }
    }
}
