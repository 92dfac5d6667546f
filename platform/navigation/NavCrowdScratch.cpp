/*
 * Builds one thread's pair of Detour queries at fixed sizes and frees both with the object.
 */
#include "platform/navigation/NavCrowdScratch.h"

#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <new>

namespace Platform {

NavCrowdScratch::NavCrowdScratch(const dtNavMesh& mesh)
    : _query(dtAllocNavMeshQuery()), _avoidance(dtAllocObstacleAvoidanceQuery()) {
    if (_query == nullptr || _avoidance == nullptr || dtStatusFailed(_query->init(&mesh, SearchNodes)) ||
        !_avoidance->init(AvoidedCircles, AvoidedSegments)) {
        // A constructor that throws never reaches its destructor, so both are freed here; Detour's
        // free functions accept null.
        dtFreeNavMeshQuery(_query);
        dtFreeObstacleAvoidanceQuery(_avoidance);
        throw std::bad_alloc();
    }
}

NavCrowdScratch::~NavCrowdScratch() {
    dtFreeNavMeshQuery(_query);
    dtFreeObstacleAvoidanceQuery(_avoidance);
}

} // namespace Platform
