#pragma once

#include "platform/navigation/NavCrowdMoveRequests.h"
#include "platform/navigation/NavCrowdScratchPool.h"

#include <cstddef>
#include <memory>
#include <vector>

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtProximityGrid;
struct dtCrowdAgent;
struct dtCrowdAgentAnimation;

namespace Platform {

// Moves the agents of a Detour crowd one update, as the crowd's own update does, phase by
// phase, to the bit; the phases that work each agent on its own run its agents side by
// side on the job system. The crowd keeps the agents, their corridors, filters and
// avoidance settings; the solver keeps what one update needs besides.
//
// The phases, each reading only what the ones before left:
// - path checks (each agent)
// - move requests and the path queue, topology (in slot order, on the calling thread)
// - the neighbour grid (filled in order)
// - neighbours, walls and corners (each agent)
// - off-mesh links (in order)
// - wanted velocity (each agent), then planned velocity and the walk (each agent)
// - collision passes: each a push per agent from a copy of the positions, then applied;
//   the last one ends with the walk along the corridor (each agent)
// - the walks over off-mesh links (in order).
// Rules: an agent's results do not depend on the order the agents of a phase are worked
// in, nor on the threads, nor on which thread's queries it is given.
class NavCrowdSolver {
public:
    // Agents a range of a side-by-side phase holds: enough that taking a range costs
    // next to nothing, few enough that the agents that walk (and cost) spread over the
    // threads, however they lie among the standing ones.
    static constexpr size_t Grain = 32;
    // A phase of fewer agents than this runs on the calling thread: the cheap phases of
    // so few agents take less time than handing them out.
    static constexpr size_t MinShared = 128;

    NavCrowdSolver();
    ~NavCrowdSolver();
    NavCrowdSolver(const NavCrowdSolver&) = delete;
    NavCrowdSolver& operator=(const NavCrowdSolver&) = delete;

    // Works on `crowd`, which must have been set up on `mesh` with this agent radius.
    // False when out of memory; the solver then moves nothing.
    bool Init(dtCrowd& crowd, float maxAgentRadius, dtNavMesh& mesh);
    void Update(float dt);

private:
    // Runs `phase` for every walking agent, side by side when there are enough.
    template <class Phase> void ForEachWalking(Phase&& phase);
    void GatherActive();
    void GatherWalking();
    void HoldStill();
    void CheckPath(dtCrowdAgent& ag, float dt, dtNavMeshQuery& query);
    void OptimizeTopology(float dt);
    void FillGrid();
    void Surroundings(dtCrowdAgent& ag, dtNavMeshQuery& query);
    void TriggerOffMeshConnections();
    void WalkOffMeshConnections(float dt);
    void Collide();

    dtCrowd* _crowd = nullptr;
    dtCrowdAgent* _pool = nullptr;
    int _slots = 0;
    dtProximityGrid* _grid = nullptr;
    NavCrowdMoveRequests _requests;
    NavCrowdScratchPool _scratch;
    std::unique_ptr<NavCrowdScratch> _serial;  // for the phases in order
    std::vector<dtCrowdAgent*> _active;        // in slot order
    std::vector<dtCrowdAgent*> _walking;       // of those, as of the last gathering
    std::vector<dtCrowdAgentAnimation> _links; // per slot
    // Per slot, three floats each: the positions the collision passes read and write by
    // turns, and the velocities of the walk until the last pass.
    std::vector<float> _positions[2];
    std::vector<float> _velocities;
};

} // namespace Platform
