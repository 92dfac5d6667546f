/*
 * Takes one crowd agent from its surroundings to its next position, one static call per stage.
 * FindNeighbours fills ag.neis with pool slots, which Steer, PlanVelocity and Displace then read.
 * Steer leaves dvel and desiredSpeed for PlanVelocity, which leaves nvel for Integrate.
 * PlanVelocity also reads the neighbours' dvel, so Steer has to be done for the whole crowd before
 * it starts. Nothing is kept here between calls.
 */
#include "platform/navigation/NavCrowdSteering.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourMath.h>
#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>
#include <cstring>

namespace Platform {

namespace {

// The grid hands back at most this many agents near one; the nearest of those are kept.
constexpr int GridHits = 32;
// An agent slows down over this many radii before the end of its path.
constexpr float SlowDownRadii = 2;
// Each collision pass moves an agent this share of half its overlap.
constexpr float CollisionResolveFactor = 0.7f;
// Agents closer than this (squared) are on one spot: separation has no direction.
constexpr float SameSpot2 = 0.00001f;
// Agents closer than this are on one spot for the collision passes, which part them
// sideways to their wanted velocity, each its own way, this far.
constexpr float SameSpot = 0.0001f;
// A factor on a sideways vector as long as the wanted velocity, not a distance: at a wanted speed
// of 3 the push is 0.03, and at 0 there is none.
constexpr float SameSpotPush = 0.01f;
// A speed below this stops the agent.
constexpr float StandingSpeed = 0.0001f;

// Inserts by distance into the first `count` of `neis`, keeping at most `max`.
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int count, int max) {
    dtCrowdNeighbour* nei = nullptr;
    if (count == 0) {
        nei = &neis[count];
    } else if (dist >= neis[count - 1].dist) {
        if (count >= max) {
            return count;
        }
        nei = &neis[count];
    } else {
        int i = 0;
        while (i < count && !(dist <= neis[i].dist)) {
            ++i;
        }
        // A full list loses its farthest entry: with max 6, count 6 and i 2, moved is min(4, 3) =
        // 3, so entries 2 to 4 shift up by one and the old entry 5 is overwritten.
        int moved = dtMin(count - i, max - (i + 1));
        if (moved > 0) {
            std::memmove(&neis[i + 1], &neis[i], sizeof(dtCrowdNeighbour) * static_cast<size_t>(moved));
        }
        nei = &neis[i];
    }
    std::memset(nei, 0, sizeof(dtCrowdNeighbour));
    nei->idx = idx;
    nei->dist = dist;
    return dtMin(count + 1, max);
}

void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (ag.ncorners == 0) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    // Aims between the next corner and the one after, so it rounds the corner.
    const float* p0 = &ag.cornerVerts[0];
    // With a single corner p1 is p0, and the result comes down to the plain direction to that
    // corner.
    const float* p1 = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag.npos);
    dtVsub(dir1, p1, ag.npos);
    dir0[1] = 0;
    dir1[1] = 0;
    float len0 = dtVlen(dir0);
    float len1 = dtVlen(dir1);
    if (len1 > 0.001f) {
        dtVscale(dir1, dir1, 1.0f / len1);
    }
    // Taking away part of dir1 swings the heading to the outer side of the turn. From the origin
    // with corners (4, 0, 0) and (4, 0, 3), dir1 is (0.8, 0, 0.6) and len0 is 4, which gives (2.4,
    // 0, -1.2) before normalizing.
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (ag.ncorners == 0) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

float DistanceToGoal(const dtCrowdAgent& ag, float range) {
    // The corners may stop short of the path's end. Unless the last one is flagged as the end, the
    // full range is returned, which Steer turns into a speed scale of 1.
    if (ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        return range;
    }
    return dtMin(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
}

void Separate(const dtCrowdAgent& ag, const dtCrowdAgent* pool, float* dvel) {
    const float separationDist = ag.params.collisionQueryRange;
    const float invSeparationDist = 1.0f / separationDist;
    const float separationWeight = ag.params.separationWeight;
    float w = 0;
    float disp[3] = {0, 0, 0};
    for (int j = 0; j < ag.nneis; ++j) {
        const dtCrowdAgent& nei = pool[ag.neis[j].idx];
        float diff[3];
        dtVsub(diff, ag.npos, nei.npos);
        diff[1] = 0;
        const float distSqr = dtVlenSqr(diff);
        if (distSqr < SameSpot2 || distSqr > dtSqr(separationDist)) {
            continue;
        }
        const float dist = dtMathSqrtf(distSqr);
        // Falls from the full weight at the agent to 0 at the edge of its range: at 1 of a range
        // of 2 the factor is 1 - 0.25 = 0.75.
        const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
        dtVmad(disp, disp, diff, weight / dist);
        w += 1.0f;
    }
    if (w > 0.0001f) {
        dtVmad(dvel, dvel, disp, 1.0f / w);
        // No faster than it wants to go.
        const float speedSqr = dtVlenSqr(dvel);
        const float desiredSqr = dtSqr(ag.desiredSpeed);
        if (speedSqr > desiredSqr) {
            // The factor is a ratio of squares, so a speed of 4 against a wanted 2 is scaled by
            // 0.25 and ends at 1.
            dtVscale(dvel, dvel, desiredSqr / speedSqr);
        }
    }
}

} // namespace

void NavCrowdSteering::FindNeighbours(dtCrowdAgent& ag, const dtCrowdAgent* pool, dtCrowdAgent* const* active,
                                      const dtProximityGrid& grid) {
    const float* pos = ag.npos;
    const float range = ag.params.collisionQueryRange;
    unsigned short ids[GridHits];
    // The grid is asked for a square and answers by cells, so height and true distance are still
    // checked for each hit below.
    int hits = grid.queryItems(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range, ids, GridHits);
    int n = 0;
    for (int i = 0; i < hits; ++i) {
        const dtCrowdAgent* other = active[ids[i]];
        if (other == &ag) {
            continue;
        }
        float diff[3];
        dtVsub(diff, pos, other->npos);
        if (dtMathFabsf(diff[1]) >= (ag.params.height + other->params.height) / 2.0f) {
            continue;
        }
        diff[1] = 0;
        const float distSqr = dtVlenSqr(diff);
        if (distSqr > dtSqr(range)) {
            continue;
        }
        // Until the loop below, idx is a place in the active list, and dist stays squared
        // throughout; the order by distance is the same either way.
        n = AddNeighbour(ids[i], distSqr, ag.neis, n, DT_CROWDAGENT_MAX_NEIGHBOURS);
    }
    ag.nneis = n;
    for (int j = 0; j < n; ++j) {
        ag.neis[j].idx = static_cast<int>(active[ag.neis[j].idx] - pool);
    }
}

void NavCrowdSteering::Steer(dtCrowdAgent& ag, const dtCrowdAgent* pool) {
    float dvel[3] = {0, 0, 0};
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        // For this target state targetPos holds a velocity, not a point, so its length is the
        // speed.
        dtVcopy(dvel, ag.targetPos);
        ag.desiredSpeed = dtVlen(ag.targetPos);
    } else {
        if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) {
            SmoothSteerDirection(ag, dvel);
        } else {
            StraightSteerDirection(ag, dvel);
        }
        const float slowDownRadius = ag.params.radius * SlowDownRadii;
        // With a radius of 0.5 the slowing starts 1 away from the end; at 0.25 away the agent
        // wants a quarter of its top speed.
        const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
        // Stays at the top speed even while slowing down; only dvel carries the scale. Separate
        // caps against this value, and PlanVelocity hands it to the sampling.
        ag.desiredSpeed = ag.params.maxSpeed;
        dtVscale(dvel, dvel, ag.desiredSpeed * speedScale);
    }
    if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
        Separate(ag, pool, dvel);
    }
    dtVcopy(ag.dvel, dvel);
}

void NavCrowdSteering::PlanVelocity(dtCrowdAgent& ag, const dtCrowdAgent* pool,
                                    dtObstacleAvoidanceQuery& avoidance,
                                    const dtObstacleAvoidanceParams& params) {
    if ((ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) == 0) {
        dtVcopy(ag.nvel, ag.dvel);
        return;
    }
    // The query is used for one agent after another; without this, the circles and segments of the
    // agent before would still count.
    avoidance.reset();
    for (int j = 0; j < ag.nneis; ++j) {
        const dtCrowdAgent& nei = pool[ag.neis[j].idx];
        avoidance.addCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
    }
    // Only the walls it faces.
    for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
        const float* s = ag.boundary.getSegment(j);
        if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) {
            continue;
        }
        avoidance.addSegment(s, s + 3);
    }
    avoidance.sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                                     &params, nullptr);
}

void NavCrowdSteering::Integrate(const dtCrowdAgent& ag, float dt, float* vel, float* pos) {
    // The most the velocity may change in this step. At an acceleration of 8 and a dt of 0.025
    // that is 0.2, so a wanted change of 0.5 is scaled by 0.4.
    const float maxDelta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    float ds = dtVlen(dv);
    if (ds > maxDelta) {
        dtVscale(dv, dv, maxDelta / ds);
    }
    dtVadd(vel, ag.vel, dv);
    if (dtVlen(vel) > StandingSpeed) {
        dtVmad(pos, ag.npos, vel, dt);
    } else {
        dtVset(vel, 0, 0, 0);
        dtVcopy(pos, ag.npos);
    }
}

void NavCrowdSteering::Displace(dtCrowdAgent& ag, const dtCrowdAgent* pool, const float* positions) {
    // The slot comes from the address, so `ag` must be an element of `pool`, not a copy.
    const int idx0 = static_cast<int>(&ag - pool);
    const float* pos = &positions[idx0 * 3];
    dtVset(ag.disp, 0, 0, 0);
    float w = 0;
    for (int j = 0; j < ag.nneis; ++j) {
        const int idx1 = ag.neis[j].idx;
        const dtCrowdAgent& nei = pool[idx1];
        float diff[3];
        dtVsub(diff, pos, &positions[idx1 * 3]);
        diff[1] = 0;
        float dist = dtVlenSqr(diff);
        if (dist > dtSqr(ag.params.radius + nei.params.radius)) {
            continue;
        }
        dist = dtMathSqrtf(dist);
        float pen = (ag.params.radius + nei.params.radius) - dist;
        if (dist < SameSpot) {
            // Each of the two goes its own way, by the order of their slots.
            if (idx0 > idx1) {
                dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
            } else {
                dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
            }
            pen = SameSpotPush;
        } else {
            // Dividing by dist makes diff a unit vector. With radii of 0.5 each and dist 0.8 the
            // overlap is 0.2, so the push is 0.2 * 0.5 * 0.7 = 0.07; the other agent does the
            // same, leaving 0.06 for the next pass.
            pen = (1.0f / dist) * (pen * 0.5f) * CollisionResolveFactor;
        }
        dtVmad(ag.disp, ag.disp, diff, pen);
        w += 1.0f;
    }
    if (w > 0.0001f) {
        // The mean of the pushes, not their sum, so an agent in a tight crowd is not thrown far in
        // one pass.
        const float iw = 1.0f / w;
        dtVscale(ag.disp, ag.disp, iw);
    }
}

bool NavCrowdSteering::OverOffMeshConnection(const dtCrowdAgent& ag, float radius) {
    if (ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) == 0) {
        return false;
    }
    // Measured on the ground plane: a difference in height does not hold the trigger back.
    return dtVdist2DSqr(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]) < radius * radius;
}

} // namespace Platform
