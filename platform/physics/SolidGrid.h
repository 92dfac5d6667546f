#pragma once

#include "platform/physics/SweepSolid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

class btCollisionObject;

namespace Platform {

// What a character's sweep may hit besides the other characters, in square cells of
// the ground plane. There are few such solids next to a horde, but every move asks for
// them: a look in two or three cells is far cheaper than a walk down a tree that the
// floor's box spans from top to bottom. Solids wider than a few cells, like a floor,
// are kept in a list of their own that every search checks. The world rebuilds the
// grid, all at once, before the first search after any solid changed.
class SolidGrid {
public:
    struct Solid {
        glm::vec3 min{0};
        glm::vec3 max{0};
        SweepSolid shape;
        bool closedForm = false; // false: a sweep near it needs Bullet
        const btCollisionObject* object = nullptr;
    };
    static constexpr float CellSize = 4;
    // A solid over more cells than this goes to the list every search checks.
    static constexpr int MaxCellsPerSolid = 16;

    void Clear();
    // The object's solid as it stands now, with its broadphase box.
    void Add(const btCollisionObject& object);
    // Sorts the solids added since the last Clear into their cells; once per Clear.
    void Build();
    size_t Count() const { return _solids.size(); }

    // Calls `visit(solid)` once for every solid whose box overlaps the box given, until
    // `visit` returns false; returns false when it was stopped.
    template <typename F> bool ForEachNear(const glm::vec3& min, const glm::vec3& max, F&& visit) const {
        for (uint32_t i : _wide) {
            if (Overlaps(_solids[i], min, max) && !visit(_solids[i])) {
                return false;
            }
        }
        SweepSolidMath::CellSpan cells =
            SweepSolidMath::CellSpanOf(min.x, min.z, max.x, max.z, 1 / CellSize, Limit / CellSize);
        for (int x = cells.x0; x <= cells.x1 && x < cells.x0 + TableSide; ++x) {
            for (int z = cells.z0; z <= cells.z1 && z < cells.z0 + TableSide; ++z) {
                uint32_t cell = CellIndex(x, z);
                uint32_t end = _cellStart[cell] + _cellCount[cell];
                for (uint32_t k = _cellStart[cell]; k < end; ++k) {
                    const Solid& s = _solids[_cellItems[k]];
                    // A solid in several cells is visited from the first of them the
                    // search and the solid share, so only once.
                    if (!Overlaps(s, min, max) || CellOf(std::max(s.min.x, min.x)) != x ||
                        CellOf(std::max(s.min.z, min.z)) != z) {
                        continue;
                    }
                    if (!visit(s)) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

private:
    static constexpr int TableSide = 64; // cells per side of the table, a power of two
    // Far beyond any arena; keeps the cell's number an int whatever the coordinate.
    static constexpr float Limit = 1e6f;
    static int CellOf(float v) { return SweepSolidMath::CellOf(v, 1 / CellSize, Limit / CellSize); }
    static uint32_t CellIndex(int x, int z) {
        return static_cast<uint32_t>(x & (TableSide - 1)) * TableSide +
               static_cast<uint32_t>(z & (TableSide - 1));
    }
    static bool Overlaps(const Solid& s, const glm::vec3& min, const glm::vec3& max) {
        return s.min.x <= max.x && s.max.x >= min.x && s.min.y <= max.y && s.max.y >= min.y &&
               s.min.z <= max.z && s.max.z >= min.z;
    }

    std::vector<Solid> _solids;
    std::vector<uint32_t> _wide;
    // By cell: where its solids begin in _cellItems and how many; only cells in use
    // (listed in _usedCells) have a start.
    std::vector<uint32_t> _cellStart = std::vector<uint32_t>(TableSide * TableSide, 0);
    std::vector<uint32_t> _cellCount = std::vector<uint32_t>(TableSide * TableSide, 0);
    std::vector<uint32_t> _fill = std::vector<uint32_t>(TableSide * TableSide, 0); // Build's cursors
    std::vector<uint32_t> _usedCells;
    std::vector<uint32_t> _cellItems;
};

} // namespace Platform
