#include "HookJournal.h"

#include "platform/core/BehaviourSchedule.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform;
using CoreTest::HostFixture;
using CoreTest::Probe;

namespace {

// Which per-frame list a case watches.
struct ListCase {
    const char* name;
    Probe::Action Probe::*hook;
};

std::ostream& operator<<(std::ostream& os, const ListCase& c) {
    return os << c.name;
}

class BehaviourScheduleTest : public ::testing::TestWithParam<ListCase>, public HostFixture {
protected:
    Probe* MakeNumbered(int i) {
        Probe* p = Make("P" + std::to_string(i));
        p->*GetParam().hook = [this, i](Probe&) { seen.push_back(i); };
        return p;
    }
    std::vector<int> seen;
};

// Closing the holes moves every survivor; a behaviour freed after that must leave
// its own new slot, not the one it had before, or a neighbour stops updating and
// the freed one is called again.
TEST_P(BehaviourScheduleTest, BehavioursFreedAfterTheListsCloseUpLeaveTheirOwnSlots) {
    const int total = 2 * static_cast<int>(BehaviourSchedule::CompactAfterRemovals) + 88;
    std::vector<Probe*> probes;
    for (int i = 0; i < total; ++i) {
        probes.push_back(MakeNumbered(i));
    }
    Frame();
    for (int i = 0; i < total; i += 2) {
        SceneObject::Destroy(probes[i]->GetSceneObject());
    }
    Frame(); // frees every even one, enough holes to close the lists up at the frame's end

    // Survivors at once-high slots that now sit low, and the last one.
    const std::vector<int> freedLater = {1, total / 3 | 1, total - 1};
    for (int i : freedLater) {
        SceneObject::Destroy(probes[i]->GetSceneObject());
    }
    MakeNumbered(total);
    Frame();

    seen.clear();
    Frame();
    std::vector<int> expected;
    for (int i = 1; i < total; i += 2) {
        if (std::find(freedLater.begin(), freedLater.end(), i) == freedLater.end()) {
            expected.push_back(i);
        }
    }
    expected.push_back(total); // made last, called last
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, BehaviourScheduleTest,
                         ::testing::Values(ListCase{"Update", &Probe::onUpdate},
                                           ListCase{"LateUpdate", &Probe::onLateUpdate}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
