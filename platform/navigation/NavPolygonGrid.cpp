#include "platform/navigation/NavPolygonGrid.h"

#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>

namespace Platform {

namespace {

template <typename F> void ForEachUsable(const dtNavMesh& mesh, const dtQueryFilter& filter, F&& visit) {
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile->header == nullptr) {
            continue;
        }
        dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            // The filter's own test, which the library keeps to itself.
            bool passes =
                (p.flags & filter.getIncludeFlags()) != 0 && (p.flags & filter.getExcludeFlags()) == 0;
            if (p.getType() == DT_POLYTYPE_GROUND && passes) {
                visit(*tile, p, base | static_cast<dtPolyRef>(i));
            }
        }
    }
}

} // namespace

NavPolygonGrid::NavPolygonGrid(const dtNavMesh& mesh, const dtQueryFilter& filter) : _mesh(mesh) {
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    ForEachUsable(mesh, filter, [&](const dtMeshTile& tile, const dtPoly& p, dtPolyRef) {
        for (int k = 0; k < p.vertCount; ++k) {
            const float* v = &tile.verts[p.verts[k] * 3];
            lo = glm::min(lo, glm::vec3(v[0], v[1], v[2]));
            hi = glm::max(hi, glm::vec3(v[0], v[1], v[2]));
        }
        // The surface's own points, which nearest points may lie on, as high as they go.
        const dtPolyDetail& detail = tile.detailMeshes[&p - tile.polys];
        for (unsigned int k = 0; k < detail.vertCount; ++k) {
            hi.y = std::max(hi.y, tile.detailVerts[(detail.vertBase + k) * 3 + 1]);
        }
    });
    if (!(lo.x <= hi.x && lo.z <= hi.z)) {
        return; // no polygon: every point is the search's
    }
    _min = lo;
    _top = hi.y;
    _cell = std::max({SmallestCell, (hi.x - lo.x) / MaxSide, (hi.z - lo.z) / MaxSide});
    _width = std::min(MaxSide, static_cast<int>((hi.x - lo.x) / _cell) + 1);
    _depth = std::min(MaxSide, static_cast<int>((hi.z - lo.z) / _cell) + 1);
    // Counted first, then placed: each cell's polygons lie together, in one array.
    _cellStart.assign(static_cast<size_t>(_width * _depth) + 1, 0);
    auto forEachCell = [&](const dtMeshTile& tile, const dtPoly& p, auto&& f) {
        glm::vec3 pmin(std::numeric_limits<float>::max());
        glm::vec3 pmax(std::numeric_limits<float>::lowest());
        for (int k = 0; k < p.vertCount; ++k) {
            const float* v = &tile.verts[p.verts[k] * 3];
            pmin = glm::min(pmin, glm::vec3(v[0], v[1], v[2]));
            pmax = glm::max(pmax, glm::vec3(v[0], v[1], v[2]));
        }
        int x0 = 0;
        int z0 = 0;
        int x1 = 0;
        int z1 = 0;
        // Always inside: the grid spans every polygon.
        CellOf(pmin, x0, z0);
        CellOf(pmax, x1, z1);
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
                f(static_cast<size_t>(x * _depth + z));
            }
        }
    };
    ForEachUsable(mesh, filter, [&](const dtMeshTile& tile, const dtPoly& p, dtPolyRef) {
        forEachCell(tile, p, [&](size_t cell) { ++_cellStart[cell + 1]; });
    });
    for (size_t c = 1; c < _cellStart.size(); ++c) {
        _cellStart[c] += _cellStart[c - 1];
    }
    _cellPolygons.resize(_cellStart.back());
    std::vector<uint32_t> fill(_cellStart.begin(), _cellStart.end() - 1);
    ForEachUsable(mesh, filter, [&](const dtMeshTile& tile, const dtPoly& p, dtPolyRef ref) {
        forEachCell(tile, p, [&](size_t cell) { _cellPolygons[fill[cell]++] = ref; });
    });
}

bool NavPolygonGrid::CellOf(const glm::vec3& point, int& x, int& z) const {
    float fx = (point.x - _min.x) / _cell;
    float fz = (point.z - _min.z) / _cell;
    // Written so that a NaN is outside too.
    if (!(fx >= 0 && fz >= 0 && fx < static_cast<float>(_width) && fz < static_cast<float>(_depth))) {
        x = 0;
        z = 0;
        return false;
    }
    x = static_cast<int>(fx);
    z = static_cast<int>(fz);
    return true;
}

dtPolyRef NavPolygonGrid::Under(const dtNavMeshQuery& query, const glm::vec3& point,
                                const glm::vec3& halfExtents, glm::vec3& surface) const {
    int x = 0;
    int z = 0;
    // A box of no width holds nothing, not even the point.
    if (_cellStart.empty() || !(halfExtents.x >= 0 && halfExtents.z >= 0) || !CellOf(point, x, z)) {
        return 0;
    }
    size_t cell = static_cast<size_t>(x * _depth + z);
    dtPolyRef best = 0;
    float bestDistance = 0;
    for (uint32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
        dtPolyRef ref = _cellPolygons[k];
        float height = 0;
        // Fails unless the point is over the polygon.
        if (dtStatusFailed(query.getPolyHeight(ref, &point.x, &height))) {
            continue;
        }
        float rise = std::abs(point.y - height);
        if (!(rise <= halfExtents.y)) {
            continue; // its surface is outside the box
        }
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        _mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        // The search's measure for a polygon the point is over.
        float over = std::max(0.0f, rise - tile->header->walkableClimb);
        if (best == 0 || over * over < bestDistance) {
            best = ref;
            bestDistance = over * over;
            surface = glm::vec3(point.x, height, point.z);
        }
    }
    // Any polygon the point is not over is at least as far as the point is above the top.
    float clear = point.y - _top;
    if (best == 0 || (bestDistance > 0 && !(clear > 0 && bestDistance < clear * clear))) {
        return 0;
    }
    return best;
}

} // namespace Platform
