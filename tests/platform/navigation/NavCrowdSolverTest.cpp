#include "platform/navigation/NavCrowdSolver.h"
#include "platform/jobs/JobSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshGeometry.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

using namespace Platform;

namespace {

using CrowdPtr = std::unique_ptr<dtCrowd, void (*)(dtCrowd*)>;

// A 30 x 30 floor with two blocks that split it into lanes and a field of pillars, so
// targets behind them take the path queue, and corners and walls matter.
std::unique_ptr<NavMesh> BakeLanes() {
    NavMeshGeometry geometry;
    glm::mat4 identity(1);
    geometry.AddBox(identity, {0, -0.5f, 0}, {30, 1, 30}, true);
    geometry.AddBox(identity, {-4, 1, 2}, {3, 2, 14}, false);
    geometry.AddBox(identity, {6, 1, -3}, {10, 2, 2}, false);
    // A field of pillars cuts the far side into many small polygons.
    for (int x = 0; x < 9; ++x) {
        for (int z = 0; z < 3; ++z) {
            geometry.AddBox(identity,
                            {-12 + 3.0f * static_cast<float>(x), 1, 6.5f + 2.5f * static_cast<float>(z)},
                            {0.8f, 2, 0.8f}, false);
        }
    }
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::Bake(geometry, NavMeshBuildSettings{}, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

// The crowd as NavCrowd sets it up, with a packed horde of mixed agents: some avoid
// obstacles, some steer straight, some are driven by velocity, some stand without a target.
CrowdPtr PackedCrowd(NavMesh& mesh, int agents) {
    CrowdPtr crowd(dtAllocCrowd(), dtFreeCrowd);
    EXPECT_TRUE(crowd->init(agents + 8, 0.5f, mesh.Detour()));
    dtObstacleAvoidanceParams low = *crowd->getObstacleAvoidanceParams(0);
    low.velBias = 0.5f;
    low.adaptiveDivs = 5;
    low.adaptiveRings = 2;
    low.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &low);
    for (int i = 0; i < agents; ++i) {
        dtCrowdAgentParams p{};
        p.radius = i % 7 == 0 ? 0.6f : 0.4f;
        p.height = 2;
        p.maxAcceleration = 8;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = p.radius * 2.5f;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        p.updateFlags |= i % 5 == 0 ? 0 : DT_CROWD_ANTICIPATE_TURNS;
        p.updateFlags |= i % 3 == 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0;
        // Rows packed closer than two radii: the horde starts inside itself.
        float at[3] = {-13.5f + static_cast<float>(i % 36) * 0.7f, 0,
                       -13.5f + static_cast<float>(i / 36) * 0.6f};
        int slot = crowd->addAgent(at, &p);
        EXPECT_EQ(slot, i);
    }
    return crowd;
}

// What the scenario asks of agent i at a frame: new targets now and then, towards both
// corners (through each other), a few by velocity, a few let go.
void Errands(dtCrowd& crowd, int frame, int agents) {
    const float* extents = crowd.getQueryHalfExtents();
    for (int i = 0; i < agents; ++i) {
        if ((frame + i) % 97 == 0 || frame == 0) {
            float goal[3] = {i % 2 == 0 ? 12.0f : -12.0f, 0, (frame / 97) % 2 == 0 ? 12.0f : -12.0f};
            dtPolyRef ref = 0;
            float nearest[3];
            crowd.getNavMeshQuery()->findNearestPoly(goal, extents, crowd.getFilter(0), &ref, nearest);
            crowd.requestMoveTarget(i, ref, nearest);
        }
        if (i % 29 == 0 && frame == 40) {
            float vel[3] = {1.5f, 0, -1.0f};
            crowd.requestMoveVelocity(i, vel);
        }
        if (i % 31 == 0 && frame == 120) {
            crowd.resetMoveTarget(i);
        }
    }
}

std::string Compare(const dtCrowdAgent& a, const dtCrowdAgent& b) {
    std::ostringstream out;
    auto same3 = [](const float* x, const float* y) { return x[0] == y[0] && x[1] == y[1] && x[2] == y[2]; };
    if (a.active != b.active || a.state != b.state || a.targetState != b.targetState) {
        out << "state ";
    }
    if (!same3(a.npos, b.npos) || !same3(a.vel, b.vel) || !same3(a.dvel, b.dvel) || !same3(a.nvel, b.nvel) ||
        !same3(a.disp, b.disp) || a.desiredSpeed != b.desiredSpeed) {
        out << "motion ";
    }
    bool corners = a.ncorners == b.ncorners;
    for (int c = 0; corners && c < a.ncorners; ++c) {
        corners = same3(&a.cornerVerts[c * 3], &b.cornerVerts[c * 3]) &&
                  a.cornerFlags[c] == b.cornerFlags[c] && a.cornerPolys[c] == b.cornerPolys[c];
    }
    if (!corners) {
        out << "corners ";
    }
    bool neighbours = a.nneis == b.nneis;
    for (int n = 0; neighbours && n < a.nneis; ++n) {
        neighbours = a.neis[n].idx == b.neis[n].idx && a.neis[n].dist == b.neis[n].dist;
    }
    if (!neighbours) {
        out << "neighbours ";
    }
    bool path = a.corridor.getPathCount() == b.corridor.getPathCount() &&
                same3(a.corridor.getPos(), b.corridor.getPos()) &&
                same3(a.corridor.getTarget(), b.corridor.getTarget());
    for (int p = 0; path && p < a.corridor.getPathCount(); ++p) {
        path = a.corridor.getPath()[p] == b.corridor.getPath()[p];
    }
    if (!path || a.targetRef != b.targetRef || !same3(a.targetPos, b.targetPos) ||
        a.targetReplanTime != b.targetReplanTime || a.topologyOptTime != b.topologyOptTime) {
        out << "path ";
    }
    if (a.boundary.getSegmentCount() != b.boundary.getSegmentCount() ||
        !same3(a.boundary.getCenter(), b.boundary.getCenter())) {
        out << "walls ";
    }
    return out.str();
}

struct IdentityCase {
    const char* name;
    int workers;
    int agents;
    float dt;
};

class SolverIdentityCases : public ::testing::TestWithParam<IdentityCase> {};

// The library's own update and ours, side by side from the same start, agent for agent
// every frame: any drift of a bit shows in the frame it happens.
TEST_P(SolverIdentityCases, MovesEveryAgentExactlyAsTheLibrary) {
    const IdentityCase& c = GetParam();
    std::unique_ptr<NavMesh> mesh = BakeLanes();
    ASSERT_NE(mesh, nullptr);
    CrowdPtr library = PackedCrowd(*mesh, c.agents);
    CrowdPtr ours = PackedCrowd(*mesh, c.agents);
    NavCrowdSolver solver;
    ASSERT_TRUE(solver.Init(*ours, 0.5f, *mesh->Detour()));
    JobSystem jobs(c.workers);
    JobSystem::SetCurrent(&jobs);
    int walking = 0;
    int waitedForQueue = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Errands(*library, frame, c.agents);
        Errands(*ours, frame, c.agents);
        if (frame == 200) {
            // A hole in the pool and a passive neighbour, as the far turns leave them.
            library->removeAgent(3);
            ours->removeAgent(3);
            library->getEditableAgent(5)->state = DT_CROWDAGENT_STATE_INVALID;
            ours->getEditableAgent(5)->state = DT_CROWDAGENT_STATE_INVALID;
        }
        library->update(c.dt, nullptr);
        solver.Update(c.dt);
        for (int i = 0; i < c.agents; ++i) {
            std::string difference = Compare(*library->getAgent(i), *ours->getAgent(i));
            ASSERT_TRUE(difference.empty()) << "agent " << i << " at frame " << frame << ": " << difference;
            waitedForQueue += ours->getAgent(i)->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH ? 1 : 0;
        }
    }
    for (int i = 0; i < c.agents; ++i) {
        walking += dtVlenSqr(ours->getAgent(i)->vel) > 0 ? 1 : 0;
    }
    EXPECT_GT(walking, c.agents / 4) << "the scenario keeps the horde moving";
    EXPECT_GT(waitedForQueue, 0) << "some paths are long enough for the path queue";
    JobSystem::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Crowds, SolverIdentityCases,
                         ::testing::Values(IdentityCase{"OneWorker", 1, 600, 1.0f / 60},
                                           IdentityCase{"FourWorkers", 4, 600, 1.0f / 60},
                                           IdentityCase{"ThreeWorkersLongTurns", 3, 600, 4.0f / 60},
                                           IdentityCase{"FewAgentsInline", 4, 40, 1.0f / 60}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
