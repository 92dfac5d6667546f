#pragma once

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavMeshHit.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Platform {

class NavGoalTree;
class NavPolygonGrid;

// A baked navigation mesh (one Recast tile) and its Detour query.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes the geometry; on failure returns null and says why in `error`.
    static std::unique_ptr<NavMesh> Bake(const NavMeshGeometry& geometry,
                                         const NavMeshBuildSettings& settings, std::string* error = nullptr);

    // Nearest point of the current navigation mesh within `maxDistance` of `point`. A
    // query that finds no polygon is a miss, whatever the library's status says.
    static bool SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit);
    // The mesh of the current navigation world, or null.
    static NavMesh* Current();

    bool Sample(const glm::vec3& point, float maxDistance, NavMeshHit& hit) const;
    // Nearest polygon within a box of half extents around the point; 0 when none.
    uint64_t FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const;

    // The corners of the shortest walkable path from the mesh point nearest `from` to the
    // one nearest `to` (its last corner), both looked for within `halfExtents`. Replaces
    // the contents of `corners`, which keeps its room, so a caller that plans often and
    // reuses its list does not allocate. False, with `corners` empty, when either end is
    // off the mesh. The longest path kept has `MaxPathPolygons`
    // polygons; a longer one ends at the last of them. Plans toward the same goal share
    // one search grown from the goal, so each is the shortest way through the midpoints
    // of the polygons' shared edges. Where no way joins the two, the path ends at the
    // reachable point nearest the goal.
    bool FindPath(const glm::vec3& from, const glm::vec3& to, const glm::vec3& halfExtents,
                  std::vector<glm::vec3>& corners) const;
    static constexpr int MaxPathPolygons = 256;

    int PolygonCount() const { return _polygons; }
    const NavMeshBuildSettings& Settings() const { return _settings; }
    dtNavMesh* Detour() const { return _mesh; }
    dtNavMeshQuery* Query() const { return _query; }
    const dtQueryFilter& Filter() const { return *_filter; }

private:
    NavMesh();
    // FindNearest for a path's goal. A horde plans toward one point many times a frame,
    // so the last goal's answer is kept; the mesh never changes once baked, so it holds
    // for as long as the goal and the search box stay exactly the same.
    uint64_t FindGoal(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const;

    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    struct PathBuffers;
    std::unique_ptr<PathBuffers> _path;
    struct GoalCache {
        bool valid = false;
        glm::vec3 point{0};
        glm::vec3 halfExtents{0};
        uint64_t ref = 0;
        glm::vec3 nearest{0};
    };
    mutable GoalCache _goal;
    std::unique_ptr<NavGoalTree> _tree;
    std::unique_ptr<NavPolygonGrid> _grid;
    NavMeshBuildSettings _settings;
    int _polygons = 0;
};

} // namespace Platform
