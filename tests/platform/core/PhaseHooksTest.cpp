/*
 * Tests the list of phase hooks by itself, without a host. Each scenario fills an empty
 * PhaseHooks, after which the test runs the Physics phase twice and marks the end of each run. The
 * expected list thus shows whether a change made from inside a hook takes effect in the current
 * run or in the next.
 */
#include "platform/core/PhaseHooks.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Each scenario adds hooks that write to a journal and may change the hook list from
// inside a run; "|" marks the end of a run of the Physics phase.
struct HookScenario {
    const char* name;
    std::function<void(PhaseHooks&, std::vector<std::string>&)> setUp;
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& os, const HookScenario& s) {
    return os << s.name;
}

// The journal is held by reference and must outlive the hook; the entry is copied, so a temporary
// string will do.
std::function<void()> Writes(std::vector<std::string>& journal, std::string entry) {
    return [&journal, entry] { journal.push_back(entry); };
}

const HookScenario kHookScenarios[] = {
    {"HooksRunInTheOrderAddedAndOnlyInTheirPhase",
     [](PhaseHooks& hooks, std::vector<std::string>& j) {
         hooks.Add(FramePhase::Physics, Writes(j, "a"));
         hooks.Add(FramePhase::Render, Writes(j, "render"));
         hooks.Add(FramePhase::Physics, Writes(j, "b"));
     },
     {"a", "b", "|", "a", "b", "|"}},

    {"AHookAddedWhileItsPhaseRunsWaitsForTheNextRun",
     [](PhaseHooks& hooks, std::vector<std::string>& j) {
         // Shared ownership keeps the flag alive after this function returns, which is before the
         // hooks first run.
         auto added = std::make_shared<bool>(false);
         hooks.Add(FramePhase::Physics, [&hooks, &j, added] {
             j.push_back("adder");
             // The exchange returns false on the first call and true from then on, so "new" is
             // added once.
             if (!std::exchange(*added, true)) {
                 hooks.Add(FramePhase::Physics, Writes(j, "new"));
             }
         });
     },
     {"adder", "|", "adder", "new", "|"}},

    {"AHookRemovingItselfFinishesItsCallAndIsNotCalledAgain",
     [](PhaseHooks& hooks, std::vector<std::string>& j) {
         auto id = std::make_shared<int>(0);
         *id = hooks.Add(FramePhase::Physics, [&hooks, &j, id] {
             // The id exists only after Add returns, so it is read through the shared pointer.
             // Removal comes before the write on purpose: the callable and its captures must last
             // until the running call ends.
             hooks.Remove(*id);
             j.push_back("once");
         });
         hooks.Add(FramePhase::Physics, Writes(j, "after"));
     },
     {"once", "after", "|", "after", "|"}},

};

class PhaseHooksTest : public ::testing::TestWithParam<HookScenario> {};

TEST_P(PhaseHooksTest, RunsTheHooksOfAPhase) {
    PhaseHooks hooks;
    std::vector<std::string> journal;
    GetParam().setUp(hooks, journal);
    for (int run = 0; run < 2; ++run) {
        hooks.Run(FramePhase::Physics);
        journal.push_back("|");
    }
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PhaseHooksTest, ::testing::ValuesIn(kHookScenarios),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
