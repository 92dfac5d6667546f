#pragma once

class dtObstacleAvoidanceQuery;
class dtProximityGrid;
struct dtCrowdAgent;
struct dtObstacleAvoidanceParams;

namespace Platform {

// The crowd's arithmetic for one agent in each phase of an update. Each call writes only
// the agent it is given and reads of the others only what no call of the same phase
// writes, so a phase may work its agents in any order, side by side; the sums run in
// the library's order, so the results are its results to the bit.
class NavCrowdSteering {
public:
    // The neighbours an agent sees, nearest first, as slots of `pool`. `active` is the
    // list the grid was filled from, in its order.
    static void FindNeighbours(dtCrowdAgent& ag, const dtCrowdAgent* pool, dtCrowdAgent* const* active,
                               const dtProximityGrid& grid);
    // The velocity it wants: towards its corners, slowing at the end, pushed off its
    // neighbours' current positions.
    static void Steer(dtCrowdAgent& ag, const dtCrowdAgent* pool);
    // The velocity it takes: the wanted one, or the best sample that avoids its neighbours'
    // circles (with the velocities they want) and the walls facing it.
    static void PlanVelocity(dtCrowdAgent& ag, const dtCrowdAgent* pool, dtObstacleAvoidanceQuery& avoidance,
                             const dtObstacleAvoidanceParams& params);
    // Turns towards the planned velocity within its acceleration, and walks: its new
    // velocity and position go to `vel` and `pos`, so the others may still read its own.
    static void Integrate(const dtCrowdAgent& ag, float dt, float* vel, float* pos);
    // Its push out of the neighbours it overlaps, with every position read from
    // `positions` (three floats per slot), into `ag.disp`.
    static void Displace(dtCrowdAgent& ag, const dtCrowdAgent* pool, const float* positions);
    // Within the trigger radius of an off-mesh link at the end of its corners.
    static bool OverOffMeshConnection(const dtCrowdAgent& ag, float radius);
};

} // namespace Platform
