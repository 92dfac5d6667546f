/*
 * Checks how a scheduler spreads distant agents' moves over frames. Three parameterised tables
 * cover whose turn a frame is, which rate a distance asks for, and how a limit changes the near
 * boundary; two plain tests cover joining groups and gliding. Each test builds its own scheduler,
 * so no state passes between cases. Turns need a fixed order of calls: NextFrame picks the groups,
 * Elapsed is read for each, then TurnTaken closes its turn. Joining needs the counts gathered and
 * MeasureRoom called first.
 */
#include "platform/navigation/NavFarScheduler.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Sets the two intervals and leaves the other settings at their defaults. The distances 16 and 24
// and the band of 2 that later cases rely on are not set here, so changing those defaults changes
// what the cases expect.
NavFarScheduler::Settings Intervals(int farInterval, int hiddenInterval) {
    NavFarScheduler::Settings s;
    s.farInterval = farInterval;
    s.hiddenInterval = hiddenInterval;
    return s;
}

// The intervals go in and the group counts are what must come out. A hidden interval that is not
// longer than the far one gives no hidden groups, and 40 and 100 come out as 16 and 32.
struct TurnCase {
    const char* name;
    int farInterval, hiddenInterval;
    int sightGroups, hiddenGroups;
};

// GoogleTest prints a failing parameter through this; without it the message would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const TurnCase& c) {
    return os << c.name;
}

class TurnCases : public ::testing::TestWithParam<TurnCase> {};

// Every group takes its turn once per its interval and is owed exactly the time since
// its last: an agent keeps its true speed at any rate.
TEST_P(TurnCases, EveryGroupMovesOncePerItsIntervalWithAllTheTimeSince) {
    const TurnCase& c = GetParam();
    NavFarScheduler s(Intervals(c.farInterval, c.hiddenInterval));
    // Fatal, because the counts size lastTurn and set the number of frames below.
    ASSERT_EQ(s.SightGroups(), c.sightGroups);
    ASSERT_EQ(s.HiddenGroups(), c.hiddenGroups);
    EXPECT_EQ(s.Enabled(), c.sightGroups > 1);
    int groups = c.sightGroups + c.hiddenGroups;
    // Frames count from 1, so 0 means both "no turn yet" and the moment from which the first
    // elapsed time runs.
    std::vector<int> lastTurn(groups, 0);
    const float dt = 0.25f; // exact in binary, so sums compare exactly
    // Three rounds of the slower rotation: with 3 and 6 groups that is 18 frames, so a hidden
    // group gets three turns and a sight group six.
    int frames = 3 * std::max(c.sightGroups, c.hiddenGroups);
    for (int frame = 1; frame <= frames; ++frame) {
        s.NextFrame(dt);
        std::vector<int> turns = {s.SightTurn()};
        if (c.hiddenGroups > 0) {
            turns.push_back(s.HiddenTurn());
        } else {
            EXPECT_EQ(s.HiddenTurn(), NavFarScheduler::NoTurn);
        }
        for (int turn : turns) {
            // Fatal, as the turn indexes lastTurn next. Sight and hidden groups share one range of
            // indices, the hidden ones after the sight ones.
            ASSERT_GE(turn, 0);
            ASSERT_LT(turn, groups);
            EXPECT_TRUE(s.IsTurn(turn));
            // A group served in frames 2 and 5 is owed 3 * 0.25 = 0.75 at the second turn.
            EXPECT_EQ(s.Elapsed(turn), dt * (frame - lastTurn[turn]))
                << "frame " << frame << " group " << turn;
            // The first turn comes wherever the rotation starts, possibly sooner than a full
            // interval, so only gaps between two real turns are measured.
            if (lastTurn[turn] > 0) {
                int interval = s.RateOf(turn) == NavRate::FarHidden ? c.hiddenGroups : c.sightGroups;
                EXPECT_EQ(frame - lastTurn[turn], interval) << "group " << turn;
            }
            // Comes after the Elapsed check, since the group's next turn must be owed only the
            // time from this frame on.
            s.TurnTaken(turn);
            lastTurn[turn] = frame;
        }
    }
    for (int group = 0; group < groups; ++group) {
        EXPECT_GT(lastTurn[group], 0) << "group " << group << " never had a turn";
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Intervals, TurnCases,
    ::testing::Values(TurnCase{"EveryFrame", 1, 8, 1, 0}, TurnCase{"SightOnly", 4, 4, 4, 0},
                      TurnCase{"HiddenSlower", 3, 6, 3, 6}, TurnCase{"HiddenNotSlowerIsOff", 4, 2, 4, 0},
                      TurnCase{"ZeroMeansEveryFrame", 0, 8, 1, 0}, TurnCase{"Capped", 40, 100, 16, 32}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct RateCase {
    const char* name;
    int hiddenInterval; // 4: no hidden rate
    NavRate current;
    float distance;
    NavRate wanted;
};

std::ostream& operator<<(std::ostream& os, const RateCase& c) {
    return os << c.name;
}

class RateCases : public ::testing::TestWithParam<RateCase> {};

// Boundaries at 16 (far) and 24 (out of sight), with a band of 2 beyond each.
TEST_P(RateCases, MovingOutTakesTheBandMovingInTheBoundary) {
    const RateCase& c = GetParam();
    // The far interval is fixed at 4, which is why a hidden interval of 4 switches the hidden rate
    // off.
    NavFarScheduler s(Intervals(4, c.hiddenInterval));
    EXPECT_EQ(s.WantedRate(c.current, c.distance), c.wanted);
}

// The current rate decides inside a band: at 17.5 a near agent stays near, as it leaves only past
// 18, while a far one at 16.5 stays far until it is within 16. Distances 10 and 40 show that a
// change may skip the middle rate.
INSTANTIATE_TEST_SUITE_P(
    Distances, RateCases,
    ::testing::Values(RateCase{"NearStaysInTheBand", 8, NavRate::Near, 17.5f, NavRate::Near},
                      RateCase{"NearLeavesBeyondTheBand", 8, NavRate::Near, 18.5f, NavRate::FarInSight},
                      RateCase{"FarStaysInTheBand", 8, NavRate::FarInSight, 16.5f, NavRate::FarInSight},
                      RateCase{"FarReturnsInsideTheBoundary", 8, NavRate::FarInSight, 15.5f, NavRate::Near},
                      RateCase{"InSightStaysInTheBand", 8, NavRate::FarInSight, 25.5f, NavRate::FarInSight},
                      RateCase{"InSightHidesBeyondTheBand", 8, NavRate::FarInSight, 26.5f,
                               NavRate::FarHidden},
                      RateCase{"HiddenStaysInTheBand", 8, NavRate::FarHidden, 24.5f, NavRate::FarHidden},
                      RateCase{"HiddenComesIntoSight", 8, NavRate::FarHidden, 23.5f, NavRate::FarInSight},
                      RateCase{"HiddenComesStraightNear", 8, NavRate::FarHidden, 10, NavRate::Near},
                      RateCase{"NearHidesStraightAway", 8, NavRate::Near, 40, NavRate::FarHidden},
                      RateCase{"NoHiddenRateStaysInSight", 4, NavRate::Near, 40, NavRate::FarInSight}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Join is the distance within which an agent comes near, leave the one beyond which a near agent
// goes far.
struct LimitCase {
    const char* name;
    float join, leave; // the limit asked for
    NavRate current;
    float distance;
    NavRate wanted;
};

std::ostream& operator<<(std::ostream& os, const LimitCase& c) {
    return os << c.name;
}

class LimitCases : public ::testing::TestWithParam<LimitCase> {};

// A crowded focus brings the near boundary in, with its own band; it never takes it
// beyond the far distance (16, band 2), nor moves the out-of-sight one (24).
TEST_P(LimitCases, ALimitMovesTheNearBoundaryInKeepingABand) {
    const LimitCase& c = GetParam();
    NavFarScheduler s(Intervals(4, 8));
    s.LimitNear(c.join, c.leave);
    EXPECT_EQ(s.WantedRate(c.current, c.distance), c.wanted);
}

// A limit of 30 and 40 is cut to 16 and 18, so the last three cases answer as they would with no
// limit.
INSTANTIATE_TEST_SUITE_P(
    Limits, LimitCases,
    ::testing::Values(
        LimitCase{"NearStaysInTheBand", 6, 7, NavRate::Near, 6.5f, NavRate::Near},
        LimitCase{"NearLeavesBeyondIt", 6, 7, NavRate::Near, 7.5f, NavRate::FarInSight},
        LimitCase{"FarStaysInTheBand", 6, 7, NavRate::FarInSight, 6.5f, NavRate::FarInSight},
        LimitCase{"FarComesInsideTheLimit", 6, 7, NavRate::FarInSight, 5.5f, NavRate::Near},
        LimitCase{"HiddenComesStraightNear", 6, 7, NavRate::FarHidden, 5.5f, NavRate::Near},
        LimitCase{"OutOfSightUnchanged", 6, 7, NavRate::FarInSight, 25.5f, NavRate::FarInSight},
        LimitCase{"BandNeverBelowTheLimit", 6, 5, NavRate::Near, 6.5f, NavRate::FarInSight},
        LimitCase{"WideLimitKeepsTheFarBand", 30, 40, NavRate::Near, 17.5f, NavRate::Near},
        LimitCase{"WideLimitLeavesBeyondTheFarBand", 30, 40, NavRate::Near, 18.5f, NavRate::FarInSight},
        LimitCase{"WideLimitKeepsTheFarBoundary", 30, 40, NavRate::FarInSight, 16.5f, NavRate::FarInSight}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(NavFarScheduler, AgentsJoinTheGroupWhoseTurnItWasUntilItIsWellAboveTheOthers) {
    // Equal intervals give two sight groups and no hidden ones.
    NavFarScheduler s(Intervals(2, 2));
    s.ClearCounts();
    for (int i = 0; i < 20; ++i) {
        s.Count(1);
    }
    s.MeasureRoom(); // the smallest group has none: room for 0 + 8 + 20 / 32
    s.NextFrame(0.25f);
    ASSERT_EQ(s.SightTurn(), 1);
    int group = NavFarScheduler::NearGroup;
    // Group 1 holds 20, far above its room. A refused Join must leave the caller's group as it
    // was, so the agent can try again in a later frame.
    EXPECT_FALSE(s.Join(group, NavRate::FarInSight)) << "group 1 is full";
    EXPECT_EQ(group, NavFarScheduler::NearGroup);

    s.NextFrame(0.25f);
    ASSERT_EQ(s.SightTurn(), 0);
    int joined = 0;
    for (int i = 0; i < 20; ++i) {
        // Each pass stands for a new agent that is in no group yet.
        int g = NavFarScheduler::NearGroup;
        if (s.Join(g, NavRate::FarInSight)) {
            EXPECT_EQ(g, 0);
            ++joined;
        }
    }
    // With 8 in it the group still takes one more; at 9 it turns the other 11 away. Join keeps the
    // counts itself, so the total is 20 + 9 = 29 without counting again.
    EXPECT_EQ(joined, 9);
    EXPECT_EQ(s.CountOf(0), 9);
    EXPECT_EQ(s.FarCount(), 29);

    // Coming near always has room, and leaves the group it was in.
    group = 0;
    EXPECT_TRUE(s.Join(group, NavRate::Near));
    EXPECT_EQ(group, NavFarScheduler::NearGroup);
    EXPECT_EQ(s.CountOf(0), 8);
    EXPECT_EQ(s.FarCount(), 28);
}

TEST(NavFarScheduler, GlidesOnlyInSightAndOnlyWhileOthersTakeTheirTurn) {
    NavFarScheduler s(Intervals(3, 6)); // glides within 24
    s.NextFrame(0.25f);
    // The next sight group round, wrapping to 0 after the last, so it is not the one moving this
    // frame.
    int waiting = (s.SightTurn() + 1) % s.SightGroups();
    // Hidden groups are numbered after the sight ones, so this is the first of them.
    int hidden = s.SightGroups();
    EXPECT_TRUE(s.GlidesBetweenTurns(waiting, 20));
    // The band does not apply here: at 25 an agent would keep its in-sight rate until 26, yet it
    // no longer glides.
    EXPECT_FALSE(s.GlidesBetweenTurns(waiting, 25)) << "out of sight";
    EXPECT_FALSE(s.GlidesBetweenTurns(s.SightTurn(), 20)) << "it just moved";
    // At 20 the distance alone would allow gliding, so here and below it is the group that rules
    // it out.
    EXPECT_FALSE(s.GlidesBetweenTurns(hidden, 20));
    EXPECT_FALSE(s.GlidesBetweenTurns(NavFarScheduler::NearGroup, 20));
}

} // namespace
