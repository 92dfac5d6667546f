#include "platform/navigation/NavNearBudget.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace Platform;

namespace {

constexpr float Unbounded = NavNearBudget::Unbounded;

struct BudgetCase {
    const char* name;
    int budget;
    float reach;
    std::vector<float> distances;
    float join, leave;
};

std::ostream& operator<<(std::ostream& os, const BudgetCase& c) {
    return os << c.name;
}

class BudgetCases : public ::testing::TestWithParam<BudgetCase> {};

// Agents come to the full rate within the budget-th nearest and leave it beyond the
// nearest of a quarter more; a budget the crowd does not fill binds nothing.
TEST_P(BudgetCases, RadiiAreThoseOfTheNearestAgents) {
    const BudgetCase& c = GetParam();
    NavNearBudget budget(c.budget);
    // Twice, so a measure leaves nothing behind for the next frame's.
    for (int frame = 0; frame < 2; ++frame) {
        budget.Begin(c.reach);
        for (float d : c.distances) {
            budget.Count(d);
        }
        NavNearBudget::Bounds b = budget.Measure();
        EXPECT_EQ(b.join, c.join) << "frame " << frame;
        EXPECT_EQ(b.leave, c.leave) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, BudgetCases,
    ::testing::Values(
        BudgetCase{"NoBudget", 0, 100, {1, 2, 3}, Unbounded, Unbounded},
        BudgetCase{"FewerThanTheBudget", 4, 100, {3, 1, 2}, Unbounded, Unbounded},
        BudgetCase{"FillsTheBudgetButNotTheShare", 8, 100, {9, 1, 8, 2, 7, 3, 6, 4, 5}, 8, Unbounded},
        BudgetCase{"SmallBudgetLeavesOneFurther", 4, 100, {5, 1, 4, 6, 2, 3}, 4, 5},
        BudgetCase{"AQuarterMoreLeaveLater", 8, 100, {12, 3, 11, 1, 10, 5, 9, 2, 8, 7, 6, 4}, 8, 10},
        BudgetCase{"TiesShareTheRadius", 4, 100, {2, 2, 2, 2, 2, 3}, 2, 2},
        BudgetCase{"AgentsBeyondReachDoNotCount", 4, 3.5f, {1, 6, 2, 5, 3, 4}, Unbounded, Unbounded}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
