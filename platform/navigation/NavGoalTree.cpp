#include "platform/navigation/NavGoalTree.h"

#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>

namespace Platform {

namespace {

glm::vec3 Vertex(const dtMeshTile& tile, unsigned short index) {
    const float* v = &tile.verts[index * 3];
    return glm::vec3(v[0], v[1], v[2]);
}

// The part of a polygon's edge a link crosses: all of it, or the part a neighbouring
// tile shares, as the library's own searches take it.
void CrossingOf(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link, glm::vec3& a, glm::vec3& b) {
    glm::vec3 from = Vertex(tile, poly.verts[link.edge]);
    glm::vec3 to = Vertex(tile, poly.verts[(link.edge + 1) % poly.vertCount]);
    a = from;
    b = to;
    if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
        a = from + (to - from) * (static_cast<float>(link.bmin) / 255.0f);
        b = from + (to - from) * (static_cast<float>(link.bmax) / 255.0f);
    }
}

// Which side of the line from p to q the point r lies on, on the ground plane.
float Side(const glm::vec3& p, const glm::vec3& q, const glm::vec3& r) {
    return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
}

// Whether the segment from p to q passes strictly between a and b, on the ground plane:
// one that only grazes an end may bend there when pulled tight.
bool PassesBetween(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a, const glm::vec3& b) {
    float sa = Side(p, q, a);
    float sb = Side(p, q, b);
    float sp = Side(a, b, p);
    float sq = Side(a, b, q);
    return ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) && !(sp > 0 && sq > 0) && !(sp < 0 && sq < 0);
}

} // namespace

NavGoalTree::NavGoalTree(const dtNavMesh& mesh, const dtQueryFilter& filter) : _mesh(mesh) {
    int tiles = mesh.getMaxTiles();
    _tileStart.assign(static_cast<size_t>(tiles), 0);
    for (int t = 0; t < tiles; ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        _tileStart[static_cast<size_t>(t)] = static_cast<int>(_polygons.size());
        if (tile->header == nullptr) {
            continue;
        }
        dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            Polygon polygon;
            polygon.ref = base | static_cast<dtPolyRef>(i);
            // Links to polygons the filter turns away, and off-mesh links, are never crossed.
            // The filter's own test, which the library keeps to itself.
            bool passes =
                (p.flags & filter.getIncludeFlags()) != 0 && (p.flags & filter.getExcludeFlags()) == 0;
            bool usable = p.getType() == DT_POLYTYPE_GROUND && passes;
            polygon.cost = usable ? filter.getAreaCost(p.getArea()) : -1;
            _polygons.push_back(polygon);
        }
    }
    // Each pair of neighbours once, from the side of the first; counted, then listed by polygon.
    for (int t = 0; t < tiles; ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile->header == nullptr) {
            continue;
        }
        for (int i = 0; i < tile->header->polyCount; ++i) {
            int a = _tileStart[static_cast<size_t>(t)] + i;
            if (_polygons[static_cast<size_t>(a)].cost < 0) {
                continue;
            }
            const dtPoly& p = tile->polys[i];
            for (unsigned int k = p.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const dtLink& link = tile->links[k];
                int b = IndexOf(link.ref);
                if (b == None || b <= a || _polygons[static_cast<size_t>(b)].cost < 0) {
                    continue;
                }
                Edge edge;
                CrossingOf(*tile, p, link, edge.a, edge.b);
                edge.mid = (edge.a + edge.b) * 0.5f;
                edge.sides[0] = a;
                edge.sides[1] = b;
                _edges.push_back(edge);
                ++_polygons[static_cast<size_t>(a)].edgeCount;
                ++_polygons[static_cast<size_t>(b)].edgeCount;
            }
        }
    }
    int first = 0;
    for (Polygon& polygon : _polygons) {
        polygon.firstEdge = first;
        first += polygon.edgeCount;
        polygon.edgeCount = 0;
    }
    _polygonEdges.resize(static_cast<size_t>(first));
    for (size_t e = 0; e < _edges.size(); ++e) {
        for (int side : _edges[e].sides) {
            Polygon& polygon = _polygons[static_cast<size_t>(side)];
            _polygonEdges[static_cast<size_t>(polygon.firstEdge + polygon.edgeCount++)] = static_cast<int>(e);
        }
    }
    _reach.resize(_edges.size());
}

int NavGoalTree::IndexOf(dtPolyRef ref) const {
    unsigned int tile = _mesh.decodePolyIdTile(ref);
    unsigned int poly = _mesh.decodePolyIdPoly(ref);
    if (ref == 0 || tile >= _tileStart.size()) {
        return None;
    }
    size_t index = static_cast<size_t>(_tileStart[tile]) + poly;
    size_t end = tile + 1 < _tileStart.size() ? static_cast<size_t>(_tileStart[tile + 1]) : _polygons.size();
    // The whole reference, salt and all, must match: one of a tile since replaced is not ours.
    return index < end && _polygons[index].ref == ref ? static_cast<int>(index) : None;
}

void NavGoalTree::Aim(dtPolyRef goal, const glm::vec3& goalPoint) {
    int index = IndexOf(goal);
    // Compared as given: a NaN never matches, so such a goal is always aimed afresh.
    if (index != None && index == _goal && goalPoint == _goalPoint) {
        return;
    }
    if (++_mark == 0) {
        // Marks wrapped round: none left over may pass for this aim's.
        for (Reach& r : _reach) {
            r.mark = r.settledMark = 0;
        }
        _mark = 1;
    }
    _frontier.clear();
    _goal = index != None && _polygons[static_cast<size_t>(index)].cost >= 0 ? index : None;
    _goalPoint = goalPoint;
    if (_goal == None) {
        return;
    }
    const Polygon& polygon = _polygons[static_cast<size_t>(_goal)];
    for (int i = 0; i < polygon.edgeCount; ++i) {
        int edge = _polygonEdges[static_cast<size_t>(polygon.firstEdge + i)];
        Offer(edge, glm::distance(goalPoint, _edges[static_cast<size_t>(edge)].mid) * polygon.cost, None,
              _goal);
    }
}

void NavGoalTree::Offer(int edge, float cost, int parent, int via) {
    Reach& r = _reach[static_cast<size_t>(edge)];
    if (r.settledMark == _mark || (r.mark == _mark && !(cost < r.cost))) {
        return;
    }
    r.cost = cost;
    r.parent = parent;
    r.via = via;
    r.mark = _mark;
    _frontier.emplace_back(cost, edge);
    std::push_heap(_frontier.begin(), _frontier.end(), std::greater<>());
}

bool NavGoalTree::Grow() {
    while (!_frontier.empty()) {
        auto [cost, edge] = _frontier.front();
        std::pop_heap(_frontier.begin(), _frontier.end(), std::greater<>());
        _frontier.pop_back();
        Reach& r = _reach[static_cast<size_t>(edge)];
        if (r.settledMark == _mark || cost > r.cost) {
            continue; // offered again since at a lower cost
        }
        r.settledMark = _mark;
        glm::vec3 from = _edges[static_cast<size_t>(edge)].mid;
        int via = r.via;
        for (int side : _edges[static_cast<size_t>(edge)].sides) {
            // Back across the polygon it was reached by is never shorter than the way it
            // came: every other edge of that one was offered straight from there.
            if (side == via) {
                continue;
            }
            const Polygon& polygon = _polygons[static_cast<size_t>(side)];
            for (int i = 0; i < polygon.edgeCount; ++i) {
                int next = _polygonEdges[static_cast<size_t>(polygon.firstEdge + i)];
                if (next != edge) {
                    float leg = glm::distance(from, _edges[static_cast<size_t>(next)].mid) * polygon.cost;
                    Offer(next, cost + leg, edge, side);
                }
            }
        }
        return true;
    }
    return false;
}

int NavGoalTree::BestExit(int start, const glm::vec3& startPoint, float& cost) const {
    const Polygon& polygon = _polygons[static_cast<size_t>(start)];
    int best = None;
    for (int i = 0; i < polygon.edgeCount; ++i) {
        int edge = _polygonEdges[static_cast<size_t>(polygon.firstEdge + i)];
        const Reach& r = _reach[static_cast<size_t>(edge)];
        // An edge reached across the start itself leads back into it: some other edge
        // of the start is as short a way out.
        if (r.mark != _mark || r.via == start) {
            continue;
        }
        float total =
            r.cost + glm::distance(startPoint, _edges[static_cast<size_t>(edge)].mid) * polygon.cost;
        if (best == None || total < cost) {
            best = edge;
            cost = total;
        }
    }
    return best;
}

int NavGoalTree::Route(dtPolyRef start, const glm::vec3& startPoint, dtPolyRef* polygons, int maxPolygons) {
    _lastExit = None;
    _lastWhole = false;
    _lastStart = startPoint;
    int from = IndexOf(start);
    if (from == None || _goal == None || maxPolygons <= 0 || _polygons[static_cast<size_t>(from)].cost < 0) {
        return 0;
    }
    polygons[0] = start;
    if (from == _goal) {
        _lastWhole = true;
        return 1;
    }
    // Grown until nothing still on the frontier could make a shorter way out.
    float cost = 0;
    int exit = BestExit(from, startPoint, cost);
    while (!_frontier.empty() && (exit == None || _frontier.front().first < cost)) {
        if (!Grow()) {
            break;
        }
        exit = BestExit(from, startPoint, cost);
    }
    if (exit == None) {
        return 0;
    }
    int count = 1;
    int edge = exit;
    for (; edge != None && count < maxPolygons;) {
        const Reach& r = _reach[static_cast<size_t>(edge)];
        polygons[count++] = _polygons[static_cast<size_t>(r.via)].ref;
        edge = r.parent;
    }
    _lastExit = exit;
    _lastWhole = edge == None;
    return count;
}

bool NavGoalTree::LastRouteIsStraight() const {
    if (!_lastWhole) {
        return false;
    }
    for (int edge = _lastExit; edge != None; edge = _reach[static_cast<size_t>(edge)].parent) {
        const Edge& e = _edges[static_cast<size_t>(edge)];
        if (!PassesBetween(_lastStart, _goalPoint, e.a, e.b)) {
            return false;
        }
    }
    return true;
}

} // namespace Platform
