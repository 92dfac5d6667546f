#include "platform/navigation/NavCrowdSolver.h"

#include "platform/navigation/NavLongestWaiting.h"

#include "platform/jobs/JobSystem.h"
#include "platform/navigation/NavCrowdSteering.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourProximityGrid.h>
#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace Platform {

namespace {

// The corridor polygons ahead that must stay walkable, or the agent plans again.
constexpr int CheckLookAhead = 10;
// Seconds a path that ends short of its target is walked before it is planned again.
constexpr float TargetReplanDelay = 1.0f;
// Seconds an agent walks between its corridor's shortcuts through the mesh, and how many
// agents take one an update.
constexpr float TopologyInterval = 0.5f;
constexpr int TopologyPerUpdate = 1;
// The grid holds four cells per agent, each three of the largest radii wide.
constexpr int GridItemsPerAgent = 4;
constexpr float GridCellRadii = 3;
// The walls an agent knows are looked up again once it walked this share of its range.
constexpr float BoundaryUpdateShare = 0.25f;
// An agent this many radii from an off-mesh link at its last corner takes it, at half
// its speed; the first share of the crossing brings it onto the link.
constexpr float LinkTriggerRadii = 2.25f;
constexpr float LinkApproachShare = 0.15f;
constexpr int CollisionPasses = 4;

bool Walking(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING;
}

bool Steered(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

float Tween(float t, float t0, float t1) {
    return dtClamp((t - t0) / (t1 - t0), 0.0f, 1.0f);
}

} // namespace

NavCrowdSolver::NavCrowdSolver() = default;

NavCrowdSolver::~NavCrowdSolver() {
    dtFreeProximityGrid(_grid);
}

bool NavCrowdSolver::Init(dtCrowd& crowd, float maxAgentRadius, dtNavMesh& mesh) {
    _crowd = nullptr;
    dtFreeProximityGrid(_grid);
    _grid = dtAllocProximityGrid();
    _slots = crowd.getAgentCount();
    if (_grid == nullptr || !_grid->init(_slots * GridItemsPerAgent, maxAgentRadius * GridCellRadii) ||
        !_requests.Init(&mesh)) {
        return false;
    }
    try {
        _scratch.Reset(&mesh);
        _serial = std::make_unique<NavCrowdScratch>(mesh);
    } catch (const std::bad_alloc&) {
        return false;
    }
    dtCrowdAgentAnimation idle{};
    idle.active = false;
    _links.assign(static_cast<size_t>(_slots), idle);
    _active.reserve(static_cast<size_t>(_slots));
    _walking.reserve(static_cast<size_t>(_slots));
    for (std::vector<float>& positions : _positions) {
        positions.assign(static_cast<size_t>(_slots) * 3, 0.0f);
    }
    _velocities.assign(static_cast<size_t>(_slots) * 3, 0.0f);
    _crowd = &crowd;
    _pool = crowd.getEditableAgent(0);
    return true;
}

template <class Phase> void NavCrowdSolver::ForEachWalking(Phase&& phase) {
    // A phase that takes no scratch borrows none.
    constexpr bool queries = std::is_invocable_v<Phase&, dtCrowdAgent&, NavCrowdScratch&>;
    size_t count = _walking.size();
    if (count < MinShared) {
        for (dtCrowdAgent* ag : _walking) {
            if constexpr (queries) {
                phase(*ag, *_serial);
            } else {
                phase(*ag);
            }
        }
        return;
    }
    JobSystem::Run(count, Grain, [this, &phase](size_t begin, size_t end) {
        if constexpr (queries) {
            NavCrowdScratchPool::Lease scratch = _scratch.Take();
            for (size_t i = begin; i < end; ++i) {
                phase(*_walking[i], *scratch);
            }
        } else {
            for (size_t i = begin; i < end; ++i) {
                phase(*_walking[i]);
            }
        }
    });
}

void NavCrowdSolver::GatherActive() {
    _active.clear();
    for (int i = 0; i < _slots; ++i) {
        if (_pool[i].active) {
            _active.push_back(&_pool[i]);
        }
    }
}

void NavCrowdSolver::GatherWalking() {
    _walking.clear();
    for (dtCrowdAgent* ag : _active) {
        if (Walking(*ag)) {
            _walking.push_back(ag);
        }
    }
}

void NavCrowdSolver::HoldStill() {
    // Agents that do not walk stand for every collision pass: both copies hold them.
    for (dtCrowdAgent* ag : _active) {
        if (!Walking(*ag)) {
            size_t at = static_cast<size_t>(ag - _pool) * 3;
            dtVcopy(&_positions[0][at], ag->npos);
            dtVcopy(&_positions[1][at], ag->npos);
        }
    }
}

void NavCrowdSolver::CheckPath(dtCrowdAgent& ag, float dt, dtNavMeshQuery& query) {
    ag.targetReplanTime += dt;
    const dtQueryFilter* filter = _crowd->getFilter(ag.params.queryFilterType);
    const float* extents = _crowd->getQueryHalfExtents();
    bool replan = false;
    float agentPos[3];
    dtPolyRef agentRef = ag.corridor.getFirstPoly();
    dtVcopy(agentPos, ag.npos);
    if (!query.isValidPolyRef(agentRef, filter)) {
        // Its polygon is gone: it stands where the mesh is nearest, or nowhere.
        float nearest[3];
        dtVcopy(nearest, agentPos);
        agentRef = 0;
        query.findNearestPoly(ag.npos, extents, filter, &agentRef, nearest);
        dtVcopy(agentPos, nearest);
        if (agentRef == 0) {
            ag.corridor.reset(0, agentPos);
            ag.partial = false;
            ag.boundary.reset();
            ag.state = DT_CROWDAGENT_STATE_INVALID;
            return;
        }
        // Only the first polygon changes: the rest of the path helps the replan.
        ag.corridor.fixPathStart(agentRef, agentPos);
        ag.boundary.reset();
        dtVcopy(ag.npos, agentPos);
        replan = true;
    }
    if (!Steered(ag)) {
        return;
    }
    if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
        if (!query.isValidPolyRef(ag.targetRef, filter)) {
            float nearest[3];
            dtVcopy(nearest, ag.targetPos);
            ag.targetRef = 0;
            query.findNearestPoly(ag.targetPos, extents, filter, &ag.targetRef, nearest);
            dtVcopy(ag.targetPos, nearest);
            replan = true;
        }
        if (ag.targetRef == 0) {
            ag.corridor.reset(agentRef, agentPos);
            ag.partial = false;
            ag.targetState = DT_CROWDAGENT_TARGET_NONE;
        }
    }
    if (!ag.corridor.isValid(CheckLookAhead, &query, filter)) {
        replan = true;
    }
    // A path that ends short of the target near its end is planned again, now and then.
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > TargetReplanDelay &&
        ag.corridor.getPathCount() < CheckLookAhead && ag.corridor.getLastPoly() != ag.targetRef) {
        replan = true;
    }
    if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE) {
        // Asked again towards the same target, keeping to the path it has where it can.
        ag.targetPathqRef = DT_PATHQ_INVALID;
        ag.targetReplan = true;
        ag.targetState = ag.targetRef != 0 ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
    }
}

void NavCrowdSolver::OptimizeTopology(float dt) {
    dtCrowdAgent* queue[TopologyPerUpdate];
    int queued = 0;
    for (dtCrowdAgent* ag : _active) {
        if (!Walking(*ag) || !Steered(*ag) || (ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0) {
            continue;
        }
        ag->topologyOptTime += dt;
        if (ag->topologyOptTime >= TopologyInterval) {
            queued = KeepLongestWaiting(ag, queue, queued, TopologyPerUpdate, &dtCrowdAgent::topologyOptTime);
        }
    }
    for (int i = 0; i < queued; ++i) {
        dtCrowdAgent* ag = queue[i];
        ag->corridor.optimizePathTopology(&_serial->Query(), _crowd->getFilter(ag->params.queryFilterType));
        ag->topologyOptTime = 0;
    }
}

void NavCrowdSolver::FillGrid() {
    _grid->clear();
    for (size_t i = 0; i < _active.size(); ++i) {
        const float* p = _active[i]->npos;
        const float r = _active[i]->params.radius;
        _grid->addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
}

void NavCrowdSolver::Surroundings(dtCrowdAgent& ag, dtNavMeshQuery& query) {
    const dtQueryFilter* filter = _crowd->getFilter(ag.params.queryFilterType);
    // The walls around it, looked up again once it walked a share of its range away.
    const float updateThr = ag.params.collisionQueryRange * BoundaryUpdateShare;
    if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(updateThr) ||
        !ag.boundary.isValid(&query, filter)) {
        ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, &query,
                           filter);
    }
    NavCrowdSteering::FindNeighbours(ag, _pool, _active.data(), *_grid);
    if (!Steered(ag)) {
        return;
    }
    ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                          DT_CROWDAGENT_MAX_CORNERS, &query, filter);
    // A straight way to the corner after the next one shortens the corridor.
    if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0) {
        const float* target = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
        ag.corridor.optimizePathVisibility(target, ag.params.pathOptimizationRange, &query, filter);
    }
}

void NavCrowdSolver::TriggerOffMeshConnections() {
    for (dtCrowdAgent* ag : _active) {
        if (!Walking(*ag) || !Steered(*ag) ||
            !NavCrowdSteering::OverOffMeshConnection(*ag, ag->params.radius * LinkTriggerRadii)) {
            continue;
        }
        dtCrowdAgentAnimation& link = _links[static_cast<size_t>(ag - _pool)];
        dtPolyRef refs[2];
        // A link it cannot take is planned around by the next path check.
        if (ag->corridor.moveOverOffmeshConnection(ag->cornerPolys[ag->ncorners - 1], refs, link.startPos,
                                                   link.endPos, &_serial->Query())) {
            dtVcopy(link.initPos, ag->npos);
            link.polyRef = refs[1];
            link.active = true;
            link.t = 0.0f;
            link.tmax = (dtVdist2D(link.startPos, link.endPos) / ag->params.maxSpeed) * 0.5f;
            ag->state = DT_CROWDAGENT_STATE_OFFMESH;
            ag->ncorners = 0;
            ag->nneis = 0;
        }
    }
}

void NavCrowdSolver::WalkOffMeshConnections(float dt) {
    for (dtCrowdAgent* ag : _active) {
        dtCrowdAgentAnimation& link = _links[static_cast<size_t>(ag - _pool)];
        if (!link.active) {
            continue;
        }
        link.t += dt;
        if (link.t > link.tmax) {
            link.active = false;
            ag->state = DT_CROWDAGENT_STATE_WALKING;
            continue;
        }
        const float ta = link.tmax * LinkApproachShare;
        const float tb = link.tmax;
        if (link.t < ta) {
            dtVlerp(ag->npos, link.initPos, link.startPos, Tween(link.t, 0.0f, ta));
        } else {
            dtVlerp(ag->npos, link.startPos, link.endPos, Tween(link.t, ta, tb));
        }
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

void NavCrowdSolver::Collide() {
    // Every pass reads the positions the pass before left, and writes the other copy.
    for (int pass = 0; pass + 1 < CollisionPasses; ++pass) {
        const float* from = _positions[pass % 2].data();
        float* to = _positions[(pass + 1) % 2].data();
        ForEachWalking([this, from, to](dtCrowdAgent& ag) {
            size_t at = static_cast<size_t>(&ag - _pool) * 3;
            NavCrowdSteering::Displace(ag, _pool, from);
            dtVadd(&to[at], &from[at], ag.disp);
        });
    }
    // The last pass moves the agents themselves, each on along its corridor at once.
    const float* from = _positions[(CollisionPasses - 1) % 2].data();
    ForEachWalking([this, from](dtCrowdAgent& ag, NavCrowdScratch& scratch) {
        size_t at = static_cast<size_t>(&ag - _pool) * 3;
        dtVcopy(ag.vel, &_velocities[at]);
        NavCrowdSteering::Displace(ag, _pool, from);
        dtVadd(ag.npos, &from[at], ag.disp);
        ag.corridor.movePosition(ag.npos, &scratch.Query(), _crowd->getFilter(ag.params.queryFilterType));
        dtVcopy(ag.npos, ag.corridor.getPos());
        // Without a path, the corridor is just the polygon it stands on.
        if (!Steered(ag)) {
            ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
            ag.partial = false;
        }
    });
}

void NavCrowdSolver::Update(float dt) {
    if (_crowd == nullptr) {
        return;
    }
    // Only walking agents move; the phases that may stop one are followed by a new list.
    GatherActive();
    GatherWalking();
    ForEachWalking(
        [this, dt](dtCrowdAgent& ag, NavCrowdScratch& scratch) { CheckPath(ag, dt, scratch.Query()); });
    _requests.Update(*_crowd, _serial->Query());
    OptimizeTopology(dt);
    FillGrid();
    GatherWalking();
    ForEachWalking([this](dtCrowdAgent& ag, NavCrowdScratch& scratch) { Surroundings(ag, scratch.Query()); });
    TriggerOffMeshConnections();
    GatherWalking();
    ForEachWalking([this](dtCrowdAgent& ag) {
        if (ag.targetState != DT_CROWDAGENT_TARGET_NONE) {
            NavCrowdSteering::Steer(ag, _pool);
        }
    });
    // Each agent plans from the others' velocities and positions as they were, so its
    // walk goes to the copies the collision passes start from.
    HoldStill();
    float* positions = _positions[0].data();
    float* velocities = _velocities.data();
    ForEachWalking([this, dt, positions, velocities](dtCrowdAgent& ag, NavCrowdScratch& scratch) {
        size_t at = static_cast<size_t>(&ag - _pool) * 3;
        NavCrowdSteering::PlanVelocity(ag, _pool, scratch.Avoidance(),
                                       *_crowd->getObstacleAvoidanceParams(ag.params.obstacleAvoidanceType));
        NavCrowdSteering::Integrate(ag, dt, &velocities[at], &positions[at]);
    });
    Collide();
    WalkOffMeshConnections(dt);
}

} // namespace Platform
