#pragma once

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavMeshHit.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Platform {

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

    int PolygonCount() const { return _polygons; }
    const NavMeshBuildSettings& Settings() const { return _settings; }
    dtNavMesh* Detour() const { return _mesh; }
    dtNavMeshQuery* Query() const { return _query; }
    const dtQueryFilter& Filter() const { return *_filter; }

private:
    NavMesh() = default;

    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    NavMeshBuildSettings _settings;
    int _polygons = 0;
};

} // namespace Platform
