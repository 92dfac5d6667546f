#include "platform/physics/SolidGrid.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace Platform {

void SolidGrid::Clear() {
    // Only the cells in use are reset: the world rebuilds the grid whenever a solid moves,
    // which can be many times a frame, and most of the table stays empty.
    for (uint32_t cell : _usedCells) {
        _cellCount[cell] = 0;
    }
    _usedCells.clear();
    _solids.clear();
    _wide.clear();
    _cellItems.clear();
}

void SolidGrid::Add(const btCollisionObject& object) {
    Solid s;
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy != nullptr) {
        s.min = glm::vec3(proxy->m_aabbMin.x(), proxy->m_aabbMin.y(), proxy->m_aabbMin.z());
        s.max = glm::vec3(proxy->m_aabbMax.x(), proxy->m_aabbMax.y(), proxy->m_aabbMax.z());
    }
    s.closedForm = SweepSolid::From(object, s.shape);
    s.object = &object;
    _solids.push_back(s);
}

void SolidGrid::Build() {
    // Counted first, then placed: each cell's solids lie together, in one array.
    auto forEachCell = [](const Solid& s, auto&& f) {
        for (int x = CellOf(s.min.x); x <= CellOf(s.max.x); ++x) {
            for (int z = CellOf(s.min.z); z <= CellOf(s.max.z); ++z) {
                f(CellIndex(x, z));
            }
        }
    };
    auto wide = [](const Solid& s) {
        // Written so that a box of NaNs, or one beyond the table's reach, is wide too.
        bool inside = s.min.x > -Limit && s.max.x < Limit && s.min.z > -Limit && s.max.z < Limit &&
                      s.min.x <= s.max.x && s.min.z <= s.max.z;
        return !inside || (CellOf(s.max.x) - CellOf(s.min.x) + 1) * (CellOf(s.max.z) - CellOf(s.min.z) + 1) >
                              MaxCellsPerSolid;
    };
    for (uint32_t i = 0; i < _solids.size(); ++i) {
        if (wide(_solids[i])) {
            _wide.push_back(i);
            continue;
        }
        forEachCell(_solids[i], [&](uint32_t cell) {
            if (_cellCount[cell]++ == 0) {
                _usedCells.push_back(cell);
            }
        });
    }
    uint32_t placed = 0;
    for (uint32_t cell : _usedCells) {
        _cellStart[cell] = placed;
        _fill[cell] = placed;
        placed += _cellCount[cell];
    }
    _cellItems.resize(placed);
    for (uint32_t i = 0; i < _solids.size(); ++i) {
        if (!wide(_solids[i])) {
            forEachCell(_solids[i], [&](uint32_t cell) { _cellItems[_fill[cell]++] = i; });
        }
    }
}

} // namespace Platform
