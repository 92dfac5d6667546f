#pragma once

#include <DetourNavMesh.h>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace Platform {

// The polygons of a mesh over each square of the ground plane, so the polygon a point
// stands on is found among the few over its square instead of by a search of the
// mesh's tree and the nearest point of every polygon near it. The mesh must not
// change while the grid is in use.
class NavPolygonGrid {
public:
    NavPolygonGrid(const dtNavMesh& mesh, const dtQueryFilter& filter);

    // The polygon a search of the box of `halfExtents` around the point would pick, when
    // the point stands over it: the one whose surface is nearest, counting no height an
    // agent may climb, when no polygon the point is not over can be nearer; on a mesh
    // with no surface above the point, none is nearer than the point is high above the
    // highest surface. Also the point on its surface. 0 when that does not settle it,
    // and then the point is for such a search to place.
    dtPolyRef Under(const dtNavMeshQuery& query, const glm::vec3& point, const glm::vec3& halfExtents,
                    glm::vec3& surface) const;

private:
    // At most this many cells a side: a mesh larger than that gets larger cells.
    static constexpr int MaxSide = 512;
    static constexpr float SmallestCell = 2.0f;

    bool CellOf(const glm::vec3& point, int& x, int& z) const;

    const dtNavMesh& _mesh;
    glm::vec3 _min{0};
    float _top = 0; // the highest any polygon's surface or edge reaches
    float _cell = SmallestCell;
    int _width = 0;
    int _depth = 0;
    std::vector<uint32_t> _cellStart; // by cell, where its polygons begin; one more at the end
    std::vector<dtPolyRef> _cellPolygons;
};

} // namespace Platform
