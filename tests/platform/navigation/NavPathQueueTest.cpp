#include "platform/navigation/NavPathQueue.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace Platform;

namespace {

struct Push {
    uint32_t agent;
    bool urgent;
};

struct QueueCase {
    const char* name;
    std::vector<Push> pushes;
    int budget;
    std::set<uint32_t> turnedDown; // agents that left or no longer wait
    std::vector<uint32_t> handedOut;
    std::vector<uint32_t> left; // still waiting, in order, for the next frame
};

std::ostream& operator<<(std::ostream& os, const QueueCase& c) {
    return os << c.name;
}

// Serves one frame with `budget`, then drains the rest with a budget nothing reaches.
void Serve(NavPathQueue& queue, const QueueCase& c, std::vector<uint32_t>& handedOut,
           std::vector<uint32_t>& left) {
    queue.Serve(c.budget, [&](ObjectHandle h) {
        handedOut.push_back(h.index);
        return c.turnedDown.count(h.index) == 0;
    });
    queue.Serve(1000, [&](ObjectHandle h) {
        left.push_back(h.index);
        return true;
    });
}

class QueueCases : public ::testing::TestWithParam<QueueCase> {};

TEST_P(QueueCases, ServesInOrderWithinTheBudget) {
    const QueueCase& c = GetParam();
    NavPathQueue queue;
    for (const Push& p : c.pushes) {
        queue.Push(ObjectHandle{p.agent, 1}, p.urgent);
    }
    EXPECT_EQ(queue.Size(), static_cast<int>(c.pushes.size()));
    std::vector<uint32_t> handedOut, left;
    Serve(queue, c, handedOut, left);
    EXPECT_EQ(handedOut, c.handedOut);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(queue.Size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueueCases,
    ::testing::Values(
        QueueCase{"InTheOrderTheyAsked", {{1, false}, {2, false}, {3, false}}, 10, {}, {1, 2, 3}, {}},
        // A new or warped agent stands until it has a path, so it goes ahead of those walking.
        QueueCase{"UrgentAheadOfTheRest", {{1, false}, {2, false}, {3, true}}, 10, {}, {3, 1, 2}, {}},
        QueueCase{"LatestUrgentFirst", {{1, true}, {2, false}, {3, true}}, 10, {}, {3, 1, 2}, {}},
        QueueCase{"TheBudgetLeavesTheRestInOrder",
                  {{1, false}, {2, false}, {3, false}, {4, false}},
                  2,
                  {},
                  {1, 2},
                  {3, 4}},
        // Stale entries of agents that left must not starve the ones still waiting.
        QueueCase{"TurnedDownCostsNoBudget",
                  {{1, false}, {2, false}, {3, false}, {4, false}},
                  2,
                  {1, 3},
                  {1, 2, 3, 4},
                  {}},
        QueueCase{"NoBudgetServesNone", {{1, false}, {2, true}}, 0, {}, {}, {2, 1}},
        QueueCase{"EmptyQueue", {}, 5, {}, {}, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(NavPathQueue, AnAgentAskingAgainWhileItWaitsIsHandedOutTwice) {
    // The queue keeps order only; the crowd turns the second entry down once the agent was served.
    NavPathQueue queue;
    queue.Push(ObjectHandle{7, 1}, false);
    queue.Push(ObjectHandle{7, 1}, true);
    std::vector<uint32_t> handedOut;
    queue.Serve(10, [&](ObjectHandle h) {
        handedOut.push_back(h.index);
        return handedOut.size() == 1;
    });
    EXPECT_EQ(handedOut, (std::vector<uint32_t>{7, 7}));
}

} // namespace
