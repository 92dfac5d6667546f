#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/jobs/JobSystem.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <DetourCrowd.h>
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Platform;

namespace {

// A 20 x 20 floor with its top at y = 0 and a 4 x 4 block in the middle.
class NavigationTest : public ::testing::Test {
protected:
    SceneHost host;
    PhysicsWorld physics;
    std::unique_ptr<NavigationWorld> navigation;
    LogCapture logs;

    void SetUp() override { Build(NavigationWorld::Settings{}); }

    void Build(NavigationWorld::Settings settings) {
        // The old world has to go first: assigning the new one directly would construct it while
        // the old one still exists.
        navigation.reset();
        navigation = std::make_unique<NavigationWorld>(settings);
        SceneObject* ground = SceneObject::Create("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0.
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        ground->AddComponent<NavMeshSurface>();
        SceneObject* block = SceneObject::Create("Block");
        // Centred at height 1 and 2 high, the block stands on the floor and covers -2 to 2 in x
        // and z. Build adds a ground and a block on each call; a second call without clearing the
        // scene puts another pair in the same place.
        block->GetTransform()->SetPosition({0, 1, 0});
        block->AddComponent<NavMeshObstacle>()->SetSize({4, 2, 4});
        ASSERT_TRUE(navigation->BakeScene());
    }

    // The scene object carries the agent, so the pointer is good until that object is destroyed or
    // the scene is cleared.
    NavAgent* Agent(glm::vec3 position, float stoppingDistance = 0) {
        SceneObject* o = SceneObject::Create("Agent");
        o->GetTransform()->SetPosition(position);
        auto* a = o->AddComponent<NavAgent>();
        a->SetStoppingDistance(stoppingDistance);
        return a;
    }

    // Runs whole frames and drops a remainder: 0.2 s is 12 frames, 0.05 s is 3.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            host.Frame(1.0 / 60);
        }
    }

    struct Packed {
        int agents = 0;
        int nearTarget = 0;
        int stacked = 0; // pairs standing more than halfway inside each other
    };
    // More agents than fit around the target: the ones behind must queue up in a disc,
    // not pile into the middle.
    Packed PackTheHorde(const glm::vec3& target) {
        std::vector<NavAgent*> agents;
        for (int i = 0; i < 90; ++i) {
            glm::vec3 at(-9.0f + (i % 10) * 2.0f, 0, -9.0f + (i / 10) * 0.9f);
            if (std::abs(at.x) < 3 && std::abs(at.z) < 3) {
                continue; // the block
            }
            agents.push_back(Agent(at, 1));
        }
        for (int second = 0; second < 14; ++second) {
            for (NavAgent* a : agents) {
                a->SetDestination(target);
            }
            Run(1);
        }
        Packed packed;
        packed.agents = static_cast<int>(agents.size());
        for (size_t i = 0; i < agents.size(); ++i) {
            glm::vec3 p = agents[i]->GetTransform()->Position();
            packed.nearTarget += glm::distance(p, target) < 2.0f ? 1 : 0;
            for (size_t j = i + 1; j < agents.size(); ++j) {
                packed.stacked += glm::distance(p, agents[j]->GetTransform()->Position()) < 0.5f ? 1 : 0;
            }
        }
        return packed;
    }
};

struct SampleCase {
    const char* name;
    glm::vec3 point;
    float maxDistance;
    bool hit;
    glm::vec3 expected;
};

class SamplePositionCases : public NavigationTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SamplePositionCases, FindsTheNearestPointWithinReach) {
    const SampleCase& c = GetParam();
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, hit), c.hit);
    EXPECT_EQ(hit.hit, c.hit);
    if (c.hit) {
        // The mesh follows the geometry only roughly, so the position is compared loosely. The
        // distance must still fit the position that was returned, hence the much tighter bound
        // below.
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.35f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.25f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.35f);
        EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f);
    } else {
        // A miss reports an infinite distance, so it cannot be mistaken for a very close hit.
        EXPECT_TRUE(std::isinf(hit.distance));
    }
}

// The walkable area ends about half a metre inside the floor's edge, near x = 9.5. From x = 12
// that is 2.5 away and within a reach of 3. The corner case is 2.7 off in x and 2.2 in y, both
// under its reach of 2.8, but the true distance is about 3.5, so it must miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, SamplePositionCases,
    ::testing::Values(SampleCase{"OnTheMesh", {5, 0, 5}, 0.5f, true, {5, 0, 5}},
                      SampleCase{"AboveIt", {5, 1.5f, 5}, 2, true, {5, 0, 5}},
                      // The block plus the agent's radius is cut out: the nearest point is on its edge.
                      SampleCase{"InsideTheObstacle", {0, 0, 2}, 3, true, {0, 0, 2.7f}},
                      SampleCase{"BeyondTheEdge", {12, 0, 0}, 3, true, {9.5f, 0, 0}},
                      SampleCase{"TooFarAway", {30, 0, 30}, 3, false, {}},
                      // The search box reaches this far in its corner; the distance does not.
                      SampleCase{"OnlyInTheBoxCorner", {12.2f, 2.2f, 0}, 2.8f, false, {}},
                      SampleCase{"NegativeReach", {5, 0, 5}, -1, false, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(NavigationTest, BakingLogsItsTimeAndBadSettingsAreReported) {
    // SetUp has already baked once, and that bake must have logged a single information message.
    EXPECT_EQ(logs.Messages(LogLevel::Information).size(), 1u);
    EXPECT_NE(logs.Messages(LogLevel::Information)[0].find("Navigation mesh baked in"), std::string::npos);
    // A cell size of 0 makes the second bake fail. The mesh of the first bake must not live on:
    // Mesh() is null, and a point that was on the floor a moment ago is no longer found.
    SceneObject::Find("Ground")->GetComponent<NavMeshSurface>()->BuildSettings().cellSize = 0;
    EXPECT_FALSE(navigation->BakeScene());
    EXPECT_EQ(navigation->Mesh(), nullptr);
    ASSERT_EQ(logs.Count(LogLevel::Error), 1);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, 1, hit));
}

TEST_F(NavigationTest, AgentWalksAroundTheObstacleAndStopsAtItsStoppingDistance) {
    for (float stopping : {0.0f, 2.0f}) {
        NavAgent* a = Agent({-6, 0, 0}, stopping);
        ASSERT_TRUE(a->SetDestination({6, 0, 0}));
        float closestToBlock = 100;
        for (int i = 0; i < 8 * 60; ++i) {
            host.Frame(1.0 / 60);
            glm::vec3 p = a->GetTransform()->Position();
            // The larger of |x| and |z| measures how far out the agent is in terms of a square
            // around the origin. The block reaches 2 on both axes, so a value above 2 means
            // outside it: (1, 0, 2.6) gives 2.6, although its x lies within the block's range.
            closestToBlock = std::min(closestToBlock, std::max(std::abs(p.x), std::abs(p.z)));
        }
        glm::vec3 p = a->GetTransform()->Position();
        EXPECT_GT(closestToBlock, 2.0f) << "never inside the block";
        EXPECT_NEAR(glm::distance(p, glm::vec3(6, 0, 0)), stopping, 0.35f)
            << "stopping distance " << stopping;
        EXPECT_LE(a->RemainingDistance(), stopping + 0.35f);
        EXPECT_LT(glm::length(a->Velocity()), 0.2f);
        // The next pass ends near the same place, so the first agent must be gone or it would
        // stand in the way.
        SceneObject::DestroyImmediate(a->GetSceneObject());
    }
}

TEST_F(NavigationTest, AgentFacesWhereItGoesAndFollowsANewDestination) {
    NavAgent* a = Agent({-6, 0, -6});
    a->SetDestination({-6, 0, 6});
    Run(1);
    // The way leads straight along +z, so the forward vector must have turned to about (0, 0, 1)
    // after a second.
    EXPECT_GT(a->GetTransform()->Forward().z, 0.9f);
    EXPECT_GT(a->RemainingDistance(), 4);
    a->SetDestination({6, 0, -6}); // far from the old one: re-planned
    Run(8);
    EXPECT_LT(glm::distance(a->GetTransform()->Position(), glm::vec3(6, 0, -6)), 0.35f);
}

TEST_F(NavigationTest, WarpMovesAtOnceAndRefusesPointsOffTheMesh) {
    NavAgent* a = Agent({-6, 0, -6});
    EXPECT_TRUE(a->Warp({7, 0, 7}));
    EXPECT_NEAR(glm::distance(a->GetTransform()->Position(), glm::vec3(7, 0, 7)), 0, 0.2f);
    // The floor ends at 10, so there is no mesh to land on; the agent must refuse and not snap to
    // the nearest edge.
    EXPECT_FALSE(a->Warp({50, 0, 50}));
    // Moving the transform by hand is a warp too: the agent carries on from there.
    a->GetTransform()->SetPosition({-7, 0, 7});
    // No frame runs between the move by hand and this request. The goal is 4 m from the new place
    // but more than 14 m from (7, 0, 7), too far for 3 s at the 3.5 m/s that later tests reckon
    // with, so a walk from the old place would not arrive.
    a->SetDestination({-7, 0, 3});
    Run(3);
    EXPECT_LT(glm::distance(a->GetTransform()->Position(), glm::vec3(-7, 0, 3)), 0.35f);
}

TEST_F(NavigationTest, StoppedAgentStandsAndResumes) {
    NavAgent* a = Agent({-7, 0, -7});
    a->SetDestination({7, 0, -7});
    Run(0.5f);
    a->SetIsStopped(true);
    // Gives the agent a second to come to rest before its position is taken; the second after that
    // must not move it by a centimetre.
    Run(1);
    glm::vec3 held = a->GetTransform()->Position();
    Run(1);
    EXPECT_LT(glm::distance(a->GetTransform()->Position(), held), 0.01f);
    a->SetIsStopped(false);
    // No new destination is set, so the old one has to outlast the stop.
    Run(6);
    EXPECT_LT(glm::distance(a->GetTransform()->Position(), glm::vec3(7, 0, -7)), 0.35f);
}

TEST_F(NavigationTest, CrowdGrowsPastItsFirstCapacityKeepingEveryAgentOnItsWay) {
    NavigationWorld::Settings settings;
    settings.crowd.initialCapacity = 4;
    settings.crowd.replanBudget = 2; // staggered: a few paths a frame
    // SetUp has already built a ground and a block. Clearing the scene removes them, so that
    // Build's own pair is the only one.
    SceneHost::Get().Clear();
    Build(settings);
    std::vector<NavAgent*> agents;
    // Three agents fit into the first capacity of 4 and are already walking when the others
    // arrive.
    for (int i = 0; i < 3; ++i) {
        agents.push_back(Agent({-8.0f + i * 1.2f, 0, -8}));
        agents.back()->SetDestination({-8.0f + i * 1.2f, 0, 8});
    }
    Run(0.5f);
    for (int i = 3; i < 12; ++i) {
        // Agents 3 to 5 complete the row at z = -8, and 6 to 11 form a second row at z = -6.5 with
        // the same x values. With 12 agents the crowd has to grow while the first ones are under
        // way.
        agents.push_back(Agent({-8.0f + (i % 6) * 1.2f, 0, i < 6 ? -8.0f : -6.5f}));
        agents.back()->SetDestination({agents.back()->GetTransform()->Position().x, 0, 8});
    }
    EXPECT_GE(navigation->Crowd().Capacity(), 12);
    Run(10);
    for (NavAgent* a : agents) {
        EXPECT_TRUE(a->IsOnNavMesh());
        // Two agents head for the same point in each column, so they cannot both stand on it;
        // coming past z = 6.5 is enough.
        EXPECT_GT(a->GetTransform()->Position().z, 6.5f) << "every agent arrived, the first ones too";
    }
}

TEST_F(NavigationTest, APackedHordeKeepsItsAgentsApartAroundTheTarget) {
    Packed packed = PackTheHorde({-6, 0, 6});
    EXPECT_GT(packed.nearTarget, 4) << "the horde did arrive";
    EXPECT_LT(packed.stacked, packed.agents / 6) << "agents queue up instead of piling in";
}

namespace {
// A horde large enough that its moves are read in several ranges, walking through each
// other to opposite corners, some stopping short; every agent's pose and velocity after.
class HordeWorld : public NavigationTest {
public:
    HordeWorld() { SetUp(); }
    void TestBody() override {}

    std::vector<float> Run(int workers) {
        JobSystem jobs(workers);
        JobSystem::SetCurrent(&jobs);
        std::vector<NavAgent*> agents;
        for (size_t i = 0; agents.size() < 2 * NavCrowd::MoveGrain + 10; ++i) {
            glm::vec3 at(-9.5f + static_cast<float>(i % 40) * 0.48f, 0,
                         -9.5f + static_cast<float>(i / 40) * 0.48f);
            if (std::abs(at.x) > 2.5f || std::abs(at.z) > 2.5f) {
                agents.push_back(Agent(at, i % 3 == 0 ? 1.5f : 0));
            }
        }
        for (size_t i = 0; i < agents.size(); ++i) {
            agents[i]->SetDestination(i % 2 == 0 ? glm::vec3(8, 0, 8) : glm::vec3(-8, 0, -8));
        }
        NavigationTest::Run(3);
        std::vector<float> state;
        for (NavAgent* a : agents) {
            glm::vec3 p = a->GetTransform()->Position();
            glm::quat q = a->GetTransform()->Rotation();
            glm::vec3 v = a->Velocity();
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z});
        }
        JobSystem::SetCurrent(nullptr);
        return state;
    }
};
} // namespace

TEST(NavigationThreads, AHordeReadSideBySideMovesExactlyAsOneReadAlone) {
    std::vector<float> alone;
    std::vector<float> shared;
    {
        HordeWorld world;
        alone = world.Run(1);
    }
    {
        HordeWorld world;
        shared = world.Run(4);
    }
    ASSERT_EQ(alone.size(), shared.size());
    EXPECT_TRUE(alone == shared);
}

TEST_F(NavigationTest, ADestinationThatMovesALittleKeepsThePath) {
    NavAgent* a = Agent({-7, 0, -7});
    a->SetDestination({7, 0, 7});
    Run(0.2f);
    EXPECT_FALSE(a->PathPending());
    a->SetDestination({7.05f, 0, 7});
    EXPECT_FALSE(a->PathPending()) << "a few centimetres do not ask for a new path";
    // This goal is 10 m from the last one. The request shows as pending at once, before a frame
    // has had a chance to serve it.
    a->SetDestination({7, 0, -3});
    EXPECT_TRUE(a->PathPending());
}

// Agents far from the focus move every few frames; with the focus at the far corner
// of the floor and a short far distance, everything here is far.
NavigationWorld::Settings FarRate(int interval, float farDistance) {
    // hiddenInterval and glideDistance keep their defaults here; tests that depend on them set
    // them on the result.
    NavigationWorld::Settings settings;
    settings.crowd.farInterval = interval;
    settings.crowd.farDistance = farDistance;
    settings.crowd.farHysteresis = 1;
    return settings;
}

struct RateCase {
    const char* name;
    int farInterval;
    int hiddenInterval;
    float glideDistance; // the walk runs 16 to 22 m from the focus
    int slowest;         // frames between the agent's moves
};

class FarRateCases : public NavigationTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FarRateCases, AFarAgentKeepsItsTrueSpeedAndArrives) {
    const RateCase& c = GetParam();
    // Makes the same walk on a fresh world and returns the position after 2 s, the position after
    // 6 s and the highest count of far agents seen. It runs once at the full rate without a focus,
    // as the yardstick, and once with the settings of the case.
    auto walk = [this, &c](int interval, bool focus) {
        NavigationWorld::Settings settings = FarRate(interval, 4);
        settings.crowd.hiddenInterval = c.hiddenInterval;
        settings.crowd.glideDistance = c.glideDistance;
        Build(settings);
        if (focus) {
            // The agent walks along z = -8, so it is 16 m or more from this focus all the way,
            // well beyond the far distance of 4.
            navigation->SetFocus({8, 0, 8});
        }
        NavAgent* a = Agent({-8, 0, -8});
        a->SetDestination({8, 0, -8});
        int far = 0;
        for (int i = 0; i < 120; ++i) {
            host.Frame(1.0 / 60);
            far = std::max(far, navigation->Crowd().FarAgentCount());
        }
        glm::vec3 at = a->GetTransform()->Position();
        Run(4);
        glm::vec3 end = a->GetTransform()->Position();
        // With the first walker gone, the second walk can count one far agent at most.
        SceneObject::DestroyImmediate(a->GetSceneObject());
        return std::make_tuple(at, end, far);
    };
    auto [fullAt, fullEnd, fullFar] = walk(1, false);
    auto [at, end, far] = walk(c.farInterval, true);
    EXPECT_EQ(fullFar, 0);
    EXPECT_EQ(far, c.slowest > 1 ? 1 : 0) << "the agent moved at the reduced rate";
    // Guards the comparison below, which two agents that both stood still would also pass. At 3.5
    // m/s the agent could reach x = -1 in 2 s; -3 leaves room for getting up to speed.
    EXPECT_GT(fullAt.x, -3.0f) << "it had walked a good way";
    // Between its moves a far agent out of sight stands, so it may be behind by the frames it waits.
    EXPECT_NEAR(at.x, fullAt.x, 3.5f * (c.slowest - 1) / 60 + 0.05f);
    EXPECT_NEAR(at.z, -8, 0.05f);
    EXPECT_LT(glm::distance(end, fullEnd), 0.05f) << "it arrived where it does at the full rate";
}

INSTANTIATE_TEST_SUITE_P(Rates, FarRateCases,
                         ::testing::Values(RateCase{"EveryFrame", 1, 8, 24, 1},
                                           RateCase{"EverySecond", 2, 2, 24, 2},
                                           RateCase{"EveryThird", 3, 3, 24, 3},
                                           RateCase{"InSightEveryThird", 3, 6, 24, 3},
                                           RateCase{"OutOfSightEverySixth", 3, 6, 5, 6},
                                           RateCase{"InSightEveryFourth", 4, 16, 24, 4},
                                           RateCase{"OutOfSightEverySixteenth", 4, 16, 5, 16}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The focus sits at the start or at the destination of a 16 m walk, so the far distance of 6 is
// crossed on the way, outwards or inwards.
struct CrossingCase {
    const char* name;
    glm::vec3 start, destination, focus;
    float glideDistance = 100; // beyond it agents are out of sight and move every sixth frame
};

class BoundaryCases : public NavigationTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(BoundaryCases, AnAgentCrossingTheBoundaryMovesOnSmoothly) {
    const CrossingCase& c = GetParam();
    NavigationWorld::Settings settings = FarRate(3, 6);
    settings.crowd.glideDistance = c.glideDistance;
    settings.crowd.hiddenInterval = 6;
    Build(settings);
    navigation->SetFocus(c.focus);
    NavAgent* a = Agent(c.start);
    a->SetDestination(c.destination);
    glm::vec3 direction = glm::normalize(c.destination - c.start);
    glm::vec3 last = a->GetTransform()->Position();
    bool wasFar = false, wasNear = false;
    float longest = 0;
    int standingWhileNear = 0;
    // Stops on arrival or after 300 frames, which is 5 s; the last check tells the two apart.
    for (int i = 0; i < 300 && glm::distance(last, c.destination) > 0.3f; ++i) {
        host.Frame(1.0 / 60);
        glm::vec3 p = a->GetTransform()->Position();
        // Progress along the straight line from start to goal, signed, so a correction that pulls
        // the agent back shows up as negative. The small tolerance allows for rounding.
        float step = glm::dot(p - last, direction);
        EXPECT_GE(step, -1e-4f) << "frame " << i << ": never back";
        // Out of sight it may stand and then catch up; in sight it may not.
        if (std::hypot(p.x - c.focus.x, p.z - c.focus.z) < c.glideDistance - 0.5f) {
            // Measured over the ground in whatever direction, so a jump to the side counts too.
            // The half metre taken off above keeps frames right at the limit of sight out of it.
            longest = std::max(longest, std::hypot(p.x - last.x, p.z - last.z));
        }
        bool far = navigation->Crowd().FarAgentCount() == 1;
        wasFar |= far;
        // The first frames do not count as near: an agent that starts far away but is not yet
        // counted as far would otherwise pass for one that has crossed.
        wasNear |= !far && i > 10;
        // Once near (and up to speed), it moves every frame.
        standingWhileNear += !far && i > 30 && step < 1e-4f ? 1 : 0;
        last = p;
    }
    EXPECT_TRUE(wasFar && wasNear) << "it did cross";
    // One frame's way is 3.5 / 60 = 0.058 m and the limit is 0.0875 m. An agent that made up three
    // frames in a single step would move 0.175 m and fail.
    EXPECT_LT(longest, 3.5f / 60 * 1.5f)
        << "no jump in sight: far or near, it walks a frame's way each frame";
    EXPECT_EQ(standingWhileNear, 0);
    EXPECT_LT(glm::distance(last, c.destination), 0.3f) << "it arrived in time";
}

// Without a fifth value the glide distance is 100 and the walk stays in sight. With 10 the agent
// also passes the limit of sight, so it changes between all three rates.
INSTANTIATE_TEST_SUITE_P(
    Crossings, BoundaryCases,
    ::testing::Values(CrossingCase{"Inwards", {-8, 0, -8}, {8, 0, -8}, {8, 0, -8}},
                      CrossingCase{"Outwards", {-8, 0, -8}, {8, 0, -8}, {-8, 0, -8}},
                      CrossingCase{"InwardsFromOutOfSight", {-8, 0, -8}, {8, 0, -8}, {8, 0, -8}, 10},
                      CrossingCase{"OutwardsOutOfSight", {-8, 0, -8}, {8, 0, -8}, {-8, 0, -8}, 10}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(NavigationTest, PackedGroupsKeepApartNearAndFarFromTheFocus) {
    Build(FarRate(3, 5));
    navigation->SetFocus({-6, 0, 6});
    // Two packed groups heading for one point each: one by the focus, one across the floor.
    std::vector<NavAgent*> nearGroup, farGroup;
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows, 0.8 m apart, so both groups start out packed.
        glm::vec3 offset(float(i % 3) * 0.8f, 0, float(i / 3) * 0.8f);
        nearGroup.push_back(Agent(glm::vec3(-9, 0, 2) + offset, 1));
        nearGroup.back()->SetDestination({-6, 0, 7});
        farGroup.push_back(Agent(glm::vec3(3, 0, -9) + offset, 1));
        farGroup.back()->SetDestination({8, 0, -8});
    }
    Run(0.2f);
    // Exactly the six across the floor must count as far. The near group starts at most 5 m from
    // the focus, right at the far distance, and must not be slowed.
    ASSERT_EQ(navigation->Crowd().FarAgentCount(), 6);
    auto positions = [](const std::vector<NavAgent*>& group) {
        std::vector<glm::vec3> p;
        for (NavAgent* a : group) {
            p.push_back(a->GetTransform()->Position());
        }
        return p;
    };
    // Near agents are moved by the crowd every frame; far ones only every third, and
    // glide in between along their velocity, so both change position every frame.
    int nearFrames = 0, farFrames = 0;
    for (int i = 0; i < 30; ++i) {
        auto nearBefore = positions(nearGroup), farBefore = positions(farGroup);
        host.Frame(1.0 / 60);
        // Two lists differ as soon as one agent has moved, so this counts the frames in which at
        // least one member of the group changed place.
        nearFrames += positions(nearGroup) != nearBefore ? 1 : 0;
        farFrames += positions(farGroup) != farBefore ? 1 : 0;
    }
    EXPECT_EQ(nearFrames, 30);
    EXPECT_EQ(farFrames, 30);
    Run(4);
    for (const auto* group : {&nearGroup, &farGroup}) {
        for (size_t i = 0; i < group->size(); ++i) {
            for (size_t j = i + 1; j < group->size(); ++j) {
                EXPECT_GT(glm::distance((*group)[i]->GetTransform()->Position(),
                                        (*group)[j]->GetTransform()->Position()),
                          0.8f)
                    << "agents " << i << " and " << j << " keep apart";
            }
        }
    }
    // Without a focus, everyone is back at the full rate within one round of turns.
    navigation->ClearFocus();
    // Three frames, which is one turn for each of the three groups.
    Run(0.05f);
    EXPECT_EQ(navigation->Crowd().FarAgentCount(), 0);
}

TEST_F(NavigationTest, AgentsJoiningOrLeavingWhileFarOnesWaitLeaveTheOthersOnTheirWay) {
    NavigationWorld::Settings settings = FarRate(3, 5);
    // Six agents less one plus four newcomers make nine, one more than this capacity.
    settings.crowd.initialCapacity = 8; // the newcomers also make the crowd grow
    Build(settings);
    navigation->SetFocus({-6, 0, 6});
    struct Walker {
        NavAgent* agent;
        glm::vec3 destination;
    };
    std::vector<Walker> walkers;
    auto add = [&](glm::vec3 start, glm::vec3 destination) {
        walkers.push_back({Agent(start, 1), destination});
        walkers.back().agent->SetDestination(destination);
    };
    for (int i = 0; i < 6; ++i) {
        add(glm::vec3(3, 0, -9) + glm::vec3(float(i % 3) * 0.8f, 0, float(i / 3) * 0.8f), {8, 0, -8});
    }
    Run(0.2f);
    ASSERT_EQ(navigation->Crowd().FarAgentCount(), 6);
    // Between turns far agents wait; newcomers and a leaver must not disturb their places.
    host.Frame(1.0 / 60);
    // Takes one from the middle of the group, not the last, so that the agents after it would show
    // it if their places in the crowd were mixed up.
    SceneObject::DestroyImmediate(walkers[1].agent->GetSceneObject());
    // The pointer is dead once its object is destroyed, so the entry must go before the loops
    // below read it.
    walkers.erase(walkers.begin() + 1);
    for (int i = 0; i < 4; ++i) {
        add(glm::vec3(-9, 0, 2) + glm::vec3(float(i % 2) * 0.8f, 0, float(i / 2) * 0.8f), {-6, 0, 7});
    }
    // Taken after the leaver is erased, so index i means the same walker in both lists.
    std::vector<float> startDistance;
    for (const Walker& w : walkers) {
        startDistance.push_back(glm::distance(w.agent->GetTransform()->Position(), w.destination));
    }
    Run(5);
    for (size_t i = 0; i < walkers.size(); ++i) {
        glm::vec3 p = walkers[i].agent->GetTransform()->Position();
        // A walker must get at least 2 m closer and also end within 2.5 m: from 4 m away it has to
        // be within 2 m, from 6 m away within 2.5 m. An agent that took over another's path or
        // position would miss one of the two.
        EXPECT_LT(glm::distance(p, walkers[i].destination), std::min(startDistance[i] - 2, 2.5f))
            << "agent " << i << " went its own way";
        for (size_t j = i + 1; j < walkers.size(); ++j) {
            EXPECT_GT(glm::distance(p, walkers[j].agent->GetTransform()->Position()), 0.5f)
                << "agents " << i << " and " << j << " are apart";
        }
    }
}

struct GlideCase {
    const char* name;
    float glideDistance;
    int hiddenInterval;
    int movingFrames; // of 30
};

class GlideCases : public NavigationTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlideCases, FarAgentsGlideOnlyWithinSight) {
    NavigationWorld::Settings settings = FarRate(3, 5);
    settings.crowd.glideDistance = GetParam().glideDistance;
    settings.crowd.hiddenInterval = GetParam().hiddenInterval;
    Build(settings);
    navigation->SetFocus({-8, 0, 8});
    NavAgent* a = Agent({-8, 0, -8}); // 16 m from the focus, walking across the floor
    a->SetDestination({8, 0, -8});
    // Lets the agent get its path, pick up speed and be counted as far before its moves are
    // counted.
    Run(0.5f);
    ASSERT_EQ(navigation->Crowd().FarAgentCount(), 1);
    int moving = 0;
    for (int i = 0; i < 30; ++i) {
        glm::vec3 before = a->GetTransform()->Position();
        host.Frame(1.0 / 60);
        // Compared exactly: a frame in which the agent waits must leave the transform untouched,
        // not merely close to where it was.
        moving += a->GetTransform()->Position() != before ? 1 : 0;
    }
    EXPECT_EQ(moving, GetParam().movingFrames);
}

// The agent is 16 m or more from the focus, so 100 has it gliding in all 30 frames, while 10
// leaves just its own turns: 30 / 3 = 10 or 30 / 6 = 5. In the middle case the hidden interval
// equals the far one and brings no slower rate, only the end of gliding.
INSTANTIATE_TEST_SUITE_P(Distances, GlideCases,
                         ::testing::Values(GlideCase{"InSight", 100, 6, 30},   // a step every frame
                                           GlideCase{"OutOfSight", 10, 3, 10}, // only on its turns
                                           GlideCase{"OutOfSightSlower", 10, 6, 5}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(NavigationWithoutMesh, AgentsStayAndSayWhy) {
    SceneHost host;
    // The world exists but BakeScene is not called, so there is no mesh. Setting a destination,
    // warping and sampling must all return false, and a frame must leave the agent at the origin.
    NavigationWorld navigation;
    LogCapture logs;
    SceneObject* o = SceneObject::Create("Lonely");
    auto* a = o->AddComponent<NavAgent>();
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    EXPECT_FALSE(a->Warp({1, 0, 1}));
    host.Frame(1.0 / 60);
    EXPECT_EQ(o->GetTransform()->Position(), glm::vec3(0));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 10, hit));
}

struct DetourStateCase {
    const char* name;
    int farInterval;
    int hiddenInterval;
    float glideDistance;
    int nearBudget;
};

class DetourStateCases : public NavigationTest, public ::testing::WithParamInterface<DetourStateCase> {};

// Between frames Detour holds the near agents walking and every far one asleep: a far
// agent left awake would move out of turn, one left standing as a neighbour would never
// walk again, and a new agent takes the slot of the first sleeping one.
TEST_P(DetourStateCases, BetweenFramesOnlyTheNearAgentsAreAwake) {
    const DetourStateCase& c = GetParam();
    NavigationWorld::Settings settings = FarRate(c.farInterval, 4);
    settings.crowd.hiddenInterval = c.hiddenInterval;
    settings.crowd.glideDistance = c.glideDistance;
    settings.crowd.nearBudget = c.nearBudget;
    Build(settings);
    navigation->SetFocus({-8, 0, -8});
    // Rows from the focus to the far corner, walking past each other across the bands.
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 48; ++i) {
        glm::vec3 at(-9.0f + float(i % 8) * 2.4f, 0, -9.0f + float(i / 8) * 0.9f);
        agents.push_back(Agent(at, 0.5f));
        agents.back()->SetDestination({-at.z, 0, -at.x});
    }
    std::vector<int> ratesSeen(3, 0);
    for (int frame = 0; frame < 90; ++frame) {
        host.Frame(1.0 / 60);
        int near = 0;
        for (NavAgent* a : agents) {
            NavRate rate = navigation->Crowd().RateOf(*a);
            near += rate == NavRate::Near ? 1 : 0;
            ++ratesSeen[static_cast<int>(rate)];
        }
        dtCrowd* detour = navigation->Crowd().Detour();
        int awake = 0, standing = 0;
        for (int slot = 0; slot < detour->getAgentCount(); ++slot) {
            const dtCrowdAgent* ag = detour->getAgent(slot);
            awake += ag->active ? 1 : 0;
            standing += ag->active && ag->state != DT_CROWDAGENT_STATE_WALKING ? 1 : 0;
        }
        ASSERT_EQ(awake, near) << "frame " << frame;
        ASSERT_EQ(standing, 0) << "frame " << frame;
    }
    EXPECT_GT(ratesSeen[static_cast<int>(NavRate::Near)], 0);
    EXPECT_GT(ratesSeen[static_cast<int>(NavRate::FarInSight)], 0);
    if (c.glideDistance < 20) {
        EXPECT_GT(ratesSeen[static_cast<int>(NavRate::FarHidden)], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, DetourStateCases,
                         ::testing::Values(DetourStateCase{"InSightOnly", 3, 12, 100, 0},
                                           DetourStateCase{"InAndOutOfSight", 3, 6, 10, 0},
                                           DetourStateCase{"BudgetBinds", 4, 8, 10, 6},
                                           DetourStateCase{"EverySecondFrame", 2, 4, 8, 10}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct BudgetCase {
    const char* name;
    int nearBudget;
    glm::vec3 focus;
    float farDistance = 30;
    int farInterval = 4;
};

class NearBudgetCases : public NavigationTest, public ::testing::WithParamInterface<BudgetCase> {};

// Past the budget, the ring around the focus takes turns like far agents; agents that
// take turns in a ring still see each other, so the horde arrives and keeps apart.
TEST_P(NearBudgetCases, APackedHordeStillArrivesAndKeepsApart) {
    const BudgetCase& c = GetParam();
    NavigationWorld::Settings settings = FarRate(c.farInterval, c.farDistance);
    settings.crowd.nearBudget = c.nearBudget;
    Build(settings);
    navigation->SetFocus(c.focus);
    Packed packed = PackTheHorde({-6, 0, 6});
    EXPECT_GT(packed.nearTarget, 4) << "the horde did arrive";
    EXPECT_LT(packed.stacked, packed.agents / 6) << "agents queue up instead of piling in";
    EXPECT_GT(navigation->Crowd().FarAgentCount(), 0) << "agents took turns";
}

INSTANTIATE_TEST_SUITE_P(Budgets, NearBudgetCases,
                         ::testing::Values(BudgetCase{"RingAroundTheFocus", 20, {-6, 0, 6}},
                                           BudgetCase{"TinyRing", 4, {-6, 0, 6}},
                                           BudgetCase{"FocusAcrossTheFloor", 20, {8, 0, -8}},
                                           // The far groups take turns in one packed ring.
                                           BudgetCase{"AllFarEverySecond", 0, {8, 0, -8}, 3, 2},
                                           BudgetCase{"AllFarEveryFourth", 0, {8, 0, -8}, 3, 4}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Agents standing in a line away from the focus, created in no particular order.
class NearBudgetLine : public NavigationTest {
protected:
    static constexpr int Budget = 4;
    std::vector<NavAgent*> line; // line[i] stands i + 1 from (-8, 0, -9)

    void SetUp() override {
        NavigationWorld::Settings settings = FarRate(4, 30);
        settings.crowd.nearBudget = Budget;
        Build(settings);
        line.resize(10);
        for (int i : {7, 2, 9, 0, 5, 3, 8, 1, 6, 4}) {
            line[i] = Agent({-8, 0, -9 + (i + 1)});
        }
    }
    std::vector<NavRate> Rates() const {
        std::vector<NavRate> rates;
        for (NavAgent* a : line) {
            rates.push_back(navigation->Crowd().RateOf(*a));
        }
        return rates;
    }
};

TEST_F(NearBudgetLine, TheAgentsAtTheFullRateAreTheNearestAndStaySo) {
    using enum NavRate;
    navigation->SetFocus({-8, 0, -9});
    Run(0.2f);
    // All began near: the budget's four and the one of the quarter more keep the full rate.
    EXPECT_EQ(Rates(), (std::vector<NavRate>{Near, Near, Near, Near, Near, FarInSight, FarInSight, FarInSight,
                                             FarInSight, FarInSight}));
    // The focus moves to the other end: the four nearest there come to the full rate, the
    // ones beyond the quarter more leave it; the fifth keeps what it had.
    navigation->SetFocus({-8, 0, 2});
    Run(0.2f);
    std::vector<NavRate> settled = Rates();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(settled[i], FarInSight) << "agent " << i;
    }
    for (int i = 6; i < 10; ++i) {
        EXPECT_EQ(settled[i], Near) << "agent " << i;
    }
    // Standing agents at the edge of the budget do not flip.
    for (int frame = 0; frame < 60; ++frame) {
        host.Frame(1.0 / 60);
        ASSERT_EQ(Rates(), settled) << "frame " << frame;
    }
    // Without a focus, everyone is back at the full rate within one round of turns.
    navigation->ClearFocus();
    Run(0.1f);
    EXPECT_EQ(navigation->Crowd().FarAgentCount(), 0);
}

} // namespace
