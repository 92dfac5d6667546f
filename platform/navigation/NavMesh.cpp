/*
 * Bakes triangles into a one-tile Detour mesh through Recast, then answers nearest-point and path
 * queries on it. Bake fills a new NavMesh in a fixed order: mesh, query, filter, then the goal
 * tree and polygon grid built on them. FindPath turns both ends into polygons, takes a route from
 * the tree or, failing that, from Detour's own search, and reduces it to corners. Its const
 * methods still write shared state (goal cache, path buffers, tree), so calls on one mesh must not
 * overlap.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/navigation/NavGoalTree.h"
#include "platform/navigation/NavPolygonGrid.h"
#include "platform/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

namespace {

// Bake sets this flag on walkable polygons and the filter includes only it, so a polygon with
// flags 0 is passed over.
constexpr unsigned short WalkableFlag = 1;

// Frees a Recast object when the scope ends, which lets Bake return early from any stage. Copying
// is deleted because two holders would free the same pointer twice.
template <class T, void (*Free)(T*)> struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

rcConfig ConfigFor(const NavMeshBuildSettings& s, const NavMeshGeometry& g) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, not world units: at a cell size of 0.3, 64 cells cover 5.76 square
    // units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), cfg.bmin, cfg.bmax);
    // Flat ground has no height of its own, so the grid is given some: with the default settings
    // ground at y = 0 gets a range from -0.2 to 2.0.
    cfg.bmin[1] -= cfg.ch;
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Ground triangles steeper than the agent may climb, and all obstacle triangles, are not walkable.
std::vector<unsigned char> AreasOf(const NavMeshGeometry& g, float maxSlope) {
    std::vector<unsigned char> areas(g.walkable.size(), RC_NULL_AREA);
    // Slopes are compared as cosines, so a larger value means flatter: 45 degrees gives about
    // 0.707, and a triangle must exceed that.
    float limit = std::cos(maxSlope / 180.0f * static_cast<float>(M_PI));
    for (size_t i = 0; i < areas.size(); ++i) {
        if (g.walkable[i] == 0) {
            continue;
        }
        auto v = [&](int k) {
            int idx = g.triangles[i * 3 + k] * 3;
            return glm::vec3(g.vertices[idx], g.vertices[idx + 1], g.vertices[idx + 2]);
        };
        // The winding decides the sign: a triangle facing down has a negative n.y and stays
        // unwalkable under any limit below 90 degrees. One without area has length 0 and is
        // skipped before the division.
        glm::vec3 n = glm::cross(v(1) - v(0), v(2) - v(0));
        float len = glm::length(n);
        if (len > 0 && n.y / len > limit) {
            areas[i] = RC_WALKABLE_AREA;
        }
    }
    return areas;
}

} // namespace

// The tree and grid go first because they were built on the mesh, and the query goes before the
// mesh it searches. This also runs for a half-built mesh when Bake fails late.
NavMesh::~NavMesh() {
    _tree.reset();
    _grid.reset();
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::unique_ptr<NavMesh> NavMesh::Bake(const NavMeshGeometry& g, const NavMeshBuildSettings& s,
                                       std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<NavMesh> {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    };
    if (const char* problem = s.Problem()) {
        return fail(problem);
    }
    if (!g.HasGround()) {
        return fail("there is no ground to walk on");
    }
    rcConfig cfg = ConfigFor(s, g);
    // Widened before multiplying, as the product can overflow an int: 50000 x 50000 is 2.5
    // billion. The cap equals a grid of 4000 x 4000 cells.
    if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000) {
        return fail("the ground is too large for the cell size (" + std::to_string(cfg.width) + " x " +
                    std::to_string(cfg.height) + " cells)");
    }
    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("out of memory for the height field");
    }
    // Ground first: where an obstacle stands on it, the obstacle's span comes out on top.
    std::vector<unsigned char> areas = AreasOf(g, s.agentMaxSlope);
    // The pass number is compared with the walkable value itself, so 1 (ground) goes in first and
    // 0 (obstacles) second. Ground that is too steep still goes in with the first pass, but with
    // the null area.
    for (int pass = 1; pass >= 0; --pass) {
        for (size_t i = 0; i < areas.size(); ++i) {
            if (g.walkable[i] == pass) {
                rcRasterizeTriangle(
                    &ctx, &g.vertices[g.triangles[i * 3] * 3], &g.vertices[g.triangles[i * 3 + 1] * 3],
                    &g.vertices[g.triangles[i * 3 + 2] * 3], areas[i], *solid, cfg.walkableClimb);
            }
        }
    }
    // This filter can make spans walkable again, so it runs before the two that take walkability
    // away; run later, it could restore ledges they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    // The order matters: erosion shrinks the walkable area by the agent's radius, the distance
    // field is measured on what is left, and the regions are grown from that field.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("building the walkable regions failed");
    }
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly) ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return fail("building the polygons failed");
    }
    // Caught here because dtCreateNavMeshData refuses an empty mesh too, and its failure is
    // reported below as too many vertices.
    if (poly->npolys == 0) {
        return fail("no walkable area is left once the agent's radius is kept from the edges");
    }
    // Recast leaves the flags for the caller to fill; without this the filter would let no polygon
    // through.
    for (int i = 0; i < poly->npolys; ++i) {
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the voxel counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return fail("the mesh has too many vertices for one tile; use a larger cell size");
    }
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_settings = s;
    mesh->_polygons = poly->npolys;
    mesh->_mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds; after a failure it is
    // still ours to free.
    if (dtStatusFailed(mesh->_mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("the navigation mesh could not be created");
    }
    mesh->_query = dtAllocNavMeshQuery();
    // 4096 is the size of the node pool: a findPath search that runs out of nodes ends with the
    // best partial route it has.
    if (dtStatusFailed(mesh->_query->init(mesh->_mesh, 4096))) {
        return fail("the navigation query could not be created");
    }
    mesh->_filter = std::make_unique<dtQueryFilter>();
    mesh->_filter->setIncludeFlags(WalkableFlag);
    mesh->_tree = std::make_unique<NavGoalTree>(*mesh->_mesh, *mesh->_filter);
    mesh->_grid = std::make_unique<NavPolygonGrid>(*mesh->_mesh, *mesh->_filter);
    return mesh;
}

// Scratch space for FindPath, kept with the mesh so that planning need not allocate it. Each call
// overwrites it; a corner takes three floats.
struct NavMesh::PathBuffers {
    dtPolyRef polygons[MaxPathPolygons];
    float straight[MaxPathPolygons * 3];
};

NavMesh::NavMesh() : _path(std::make_unique<PathBuffers>()) {}

bool NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, const glm::vec3& halfExtents,
                       std::vector<glm::vec3>& corners) const {
    corners.clear();
    glm::vec3 start;
    glm::vec3 end;
    // Starts stand on the mesh far more often than not: found under them, without a search.
    dtPolyRef startRef = _grid->Under(*_query, from, halfExtents, start);
    if (startRef == 0) {
        startRef = FindNearest(from, halfExtents, start);
    }
    dtPolyRef endRef = FindGoal(to, halfExtents, end);
    if (startRef == 0 || endRef == 0) {
        return false;
    }
    // Aim must come before Route. FindGoal returns the identical point for a repeated goal, which
    // is what lets Aim keep its tree.
    _tree->Aim(endRef, end);
    int polygons = _tree->Route(startRef, start, _path->polygons, MaxPathPolygons);
    dtStatus status = DT_SUCCESS;
    if (polygons == 0) {
        // No way to the goal: the library's own search ends as near it as it can get.
        status = _query->findPath(startRef, endRef, &start.x, &end.x, _filter.get(), _path->polygons,
                                  &polygons, MaxPathPolygons);
    }
    if (dtStatusFailed(status) || polygons == 0) {
        return false;
    }
    // Tested for equality because a partial result carries extra bits beside the success bit, and
    // such a path does not end at the goal.
    if (status == DT_SUCCESS && _tree->LastRouteIsStraight()) {
        // Seen from the start, the goal lies through every edge on the way: the path
        // pulled tight is the line between them, as the library would make it.
        corners.push_back(start);
        // Ends that practically coincide give one corner instead of two.
        if (!dtVequal(&start.x, &end.x)) {
            corners.push_back(end);
        }
        return true;
    }
    // A partial path ends nearest the goal; the walk goes there rather than through a wall.
    glm::vec3 goal = end;
    // Also true of a route cut at MaxPathPolygons: of 300 polygons the first 256 are kept, and the
    // walk aims for the point of the last one nearest the goal.
    if (_path->polygons[polygons - 1] != endRef) {
        _query->closestPointOnPoly(_path->polygons[polygons - 1], &end.x, &goal.x, nullptr);
    }
    int count = 0;
    status = _query->findStraightPath(&start.x, &goal.x, _path->polygons, polygons, _path->straight, nullptr,
                                      nullptr, &count, MaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const float* c = &_path->straight[i * 3];
        corners.emplace_back(c[0], c[1], c[2]);
    }
    return true;
}

uint64_t NavMesh::FindGoal(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const {
    // Compared as given: a NaN never matches, so it is always asked afresh.
    if (!_goal.valid || _goal.point != point || _goal.halfExtents != halfExtents) {
        // A miss is cached as well, so a goal off the mesh is not searched for again. FindNearest
        // then leaves the cached point as it was, so callers must check the reference before using
        // it.
        _goal.ref = FindNearest(point, halfExtents, _goal.nearest);
        _goal.point = point;
        _goal.halfExtents = halfExtents;
        _goal.valid = true;
    }
    nearest = _goal.nearest;
    return _goal.ref;
}

NavMesh* NavMesh::Current() {
    NavigationWorld* world = NavigationWorld::Current();
    return world != nullptr ? world->Mesh() : nullptr;
}

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit) {
    NavMesh* mesh = Current();
    if (mesh == nullptr) {
        // Cleared on a miss, as Sample does, so a reused hit does not keep an earlier result.
        hit = NavMeshHit{};
        return false;
    }
    return mesh->Sample(point, maxDistance, hit);
}

uint64_t NavMesh::FindNearest(const glm::vec3& point, const glm::vec3& halfExtents,
                              glm::vec3& nearest) const {
    dtPolyRef ref = 0;
    float p[3] = {point.x, point.y, point.z};
    float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float n[3] = {0, 0, 0};
    dtStatus status = _query->findNearestPoly(p, e, _filter.get(), &ref, n);
    // Detour reports success with an empty reference when nothing is in reach.
    if (dtStatusFailed(status) || ref == 0) {
        // The caller's nearest stays untouched here; only the zero tells of the miss.
        return 0;
    }
    nearest = glm::vec3(n[0], n[1], n[2]);
    return ref;
}

bool NavMesh::Sample(const glm::vec3& point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Written as a negation so that a NaN distance fails too. One NaN or infinite coordinate makes
    // the whole sum non-finite, so a single test covers all three.
    if (!(maxDistance >= 0) || !std::isfinite(point.x + point.y + point.z)) {
        return false;
    }
    // An infinite distance is allowed; the cap keeps the search box finite, while the check below
    // still uses the distance as given.
    float reach = std::min(maxDistance, 1e6f);
    glm::vec3 nearest;
    if (FindNearest(point, glm::vec3(reach), nearest) == 0) {
        return false;
    }
    float distance = glm::distance(point, nearest);
    // The search box reaches further than the distance in its corners.
    if (distance > maxDistance) {
        // With a distance of 1, a point offset by (0.9, 0.9, 0) lies in the box but about 1.27
        // away.
        return false;
    }
    hit.position = nearest;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

} // namespace Platform
