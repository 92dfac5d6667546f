#pragma once

class dtNavMesh;
class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;

namespace Platform {

// What one thread needs to work a range of the crowd's agents: a mesh query of its own
// (its searches keep their open nodes inside the query) and an avoidance query of its own
// (it collects one agent's obstacles at a time). Each agent's work starts both afresh, so
// which thread's pair an agent gets changes nothing of its result.
class NavCrowdScratch {
public:
    // Sized as the crowd's own: local searches need no large node pool, and an agent
    // avoids its six nearest neighbours and eight walls.
    static constexpr int SearchNodes = 512;
    static constexpr int AvoidedCircles = 6;
    static constexpr int AvoidedSegments = 8;

    // Throws std::bad_alloc when the queries cannot be set up.
    explicit NavCrowdScratch(const dtNavMesh& mesh);
    ~NavCrowdScratch();
    NavCrowdScratch(const NavCrowdScratch&) = delete;
    NavCrowdScratch& operator=(const NavCrowdScratch&) = delete;

    dtNavMeshQuery& Query() { return *_query; }
    dtObstacleAvoidanceQuery& Avoidance() { return *_avoidance; }

private:
    dtNavMeshQuery* _query = nullptr;
    dtObstacleAvoidanceQuery* _avoidance = nullptr;
};

} // namespace Platform
