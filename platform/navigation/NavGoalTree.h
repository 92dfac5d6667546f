#pragma once

#include <DetourNavMesh.h>
#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

class dtQueryFilter;

namespace Platform {

// Shortest routes from every polygon of a mesh to one goal, grown outward from the goal
// only as far as the plans asked of it need. A horde plans toward one point many times a
// frame, and each plan's route is then a walk up the tree instead of a search of its own.
//
// Routes run through the midpoints of the edges polygons share, the measure a search
// from the start estimates its routes by too, each leg weighed by the cost of the polygon
// it crosses. The tree is a graph search over those edges grown from the goal, and a
// route is handed out only once nothing still to be searched could be shorter, so each
// is the shortest in that measure. The mesh must not change while the tree is in use.
class NavGoalTree {
public:
    NavGoalTree(const dtNavMesh& mesh, const dtQueryFilter& filter);

    // Starts over toward `goalPoint` in polygon `goal`; keeps the tree when it already
    // grows toward exactly that.
    void Aim(dtPolyRef goal, const glm::vec3& goalPoint);
    // Writes the polygons from `start` (the route leaves from `startPoint` in it) to the
    // goal, at most `maxPolygons` of them from the start on, and returns how many. Zero
    // when the goal cannot be reached from it, or either polygon is not one the filter
    // lets through.
    int Route(dtPolyRef start, const glm::vec3& startPoint, dtPolyRef* polygons, int maxPolygons);

    // Whether the route last handed out reached the goal and the straight line from
    // its start point to the goal point passes strictly between the ends of every edge
    // on it: then that line is the route's straight path, and nothing need be pulled tight.
    bool LastRouteIsStraight() const;

    int EdgeCount() const { return static_cast<int>(_edges.size()); }

private:
    static constexpr int None = -1;
    // A shared edge between two polygons, from a to b, crossed at its midpoint.
    struct Edge {
        glm::vec3 a{0};
        glm::vec3 b{0};
        glm::vec3 mid{0};
        int sides[2] = {None, None};
    };
    struct Polygon {
        dtPolyRef ref = 0;
        float cost = 1; // per unit of length walked across it
        int firstEdge = 0;
        int edgeCount = 0;
    };
    // An edge's place in the tree this aim; stale when its mark is older.
    struct Reach {
        float cost = 0;    // from the midpoint to the goal
        int parent = None; // the next edge toward the goal; None: the goal itself
        int via = None;    // the polygon walked across to get there
        uint32_t mark = 0;
        uint32_t settledMark = 0;
    };

    int IndexOf(dtPolyRef ref) const;
    void Offer(int edge, float cost, int parent, int via);
    // Settles the nearest edge not yet settled; false when none is left.
    bool Grow();
    // The best edge to leave `start` by, given what is settled; None when none is reached.
    int BestExit(int start, const glm::vec3& startPoint, float& cost) const;

    const dtNavMesh& _mesh;
    std::vector<int> _tileStart; // index of each tile's first polygon
    std::vector<Polygon> _polygons;
    std::vector<int> _polygonEdges; // by polygon, the edges it shares
    std::vector<Edge> _edges;
    std::vector<Reach> _reach;
    std::vector<std::pair<float, int>> _frontier; // a heap of (cost, edge), nearest on top
    uint32_t _mark = 0;
    int _goal = None;
    glm::vec3 _goalPoint{0};
    // The route last handed out: its start point, the edge it left by and whether it
    // reached the goal within what it could hold.
    glm::vec3 _lastStart{0};
    int _lastExit = None;
    bool _lastWhole = false;
};

} // namespace Platform
