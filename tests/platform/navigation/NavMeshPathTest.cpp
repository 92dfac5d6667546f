#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavGoalTree.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
const glm::vec3 Box(2, 4, 2);
const glm::vec3 Flat(2, 0.5f, 2);
// Routes are the shortest through the midpoints of the polygons' edges, which the
// library's search only estimates its way towards. Pulled straight, a route that is
// shorter in that measure is now and then the longer path where polygons are large and
// a block can be passed either way: as often shorter as longer, by a few per cent, and
// once in this fixture's horde by a quarter. On the whole a horde walks no farther.
constexpr float LengthTolerance = 1.3f;
constexpr float LengthSlack = 0.05f;

float LengthOf(const std::vector<glm::vec3>& corners) {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

// A 40 x 40 floor with a wall across the middle that leaves a gap at each end, a column
// of blocks beside it, a platform of its own beyond the floor's edge that no path
// reaches and a raised floor a metre up, out of reach too. Every plan is checked against a query of the
// library's own, asked afresh.
class NavMeshPathTest : public ::testing::Test {
protected:
    SceneHost host;
    PhysicsWorld physics;
    std::unique_ptr<NavigationWorld> navigation;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> fresh{dtAllocNavMeshQuery(),
                                                                     dtFreeNavMeshQuery};
    const NavMesh* mesh = nullptr;

    void SetUp() override {
        NavigationWorld::Settings settings;
        settings.bakeOnSceneLoad = false;
        navigation = std::make_unique<NavigationWorld>(settings);
        Floor({0, 0}, {40, 40});
        Floor({30, 0}, {8, 8});
        Floor({12, -16}, {6, 6}, 1);
        Block({0, 0}, {30, 1});
        for (float z : {6.0f, 10.0f, 14.0f}) {
            Block({-6, z}, {2, 2});
        }
        Block({8, -8}, {6, 3});
        ASSERT_TRUE(navigation->BakeScene());
        mesh = navigation->Mesh();
        ASSERT_FALSE(dtStatusFailed(fresh->init(mesh->Detour(), 4096)));
    }

    static void Floor(glm::vec2 at, glm::vec2 size, float top = 0) {
        SceneObject* ground = SceneObject::Create("Ground");
        ground->GetTransform()->SetPosition({at.x, top - 0.5f, at.y});
        ground->AddComponent<BoxCollider>()->SetSize({size.x, 1, size.y});
        ground->AddComponent<NavMeshSurface>();
    }
    static void Block(glm::vec2 at, glm::vec2 size) {
        SceneObject* block = SceneObject::Create("Block");
        block->GetTransform()->SetPosition({at.x, 1, at.y});
        block->AddComponent<NavMeshObstacle>()->SetSize({size.x, 2, size.y});
    }

    dtPolyRef Nearest(glm::vec3 point, glm::vec3 extents, glm::vec3& nearest) const {
        dtPolyRef ref = 0;
        nearest = glm::vec3(0);
        fresh->findNearestPoly(&point.x, &extents.x, &mesh->Filter(), &ref, &nearest.x);
        return ref;
    }

    // The library's route between two polygons, or none where it gets only part way.
    std::vector<dtPolyRef> FreshRoute(dtPolyRef startRef, glm::vec3 start, dtPolyRef endRef,
                                      glm::vec3 end) const {
        std::vector<dtPolyRef> polygons(NavMesh::MaxPathPolygons);
        int count = 0;
        fresh->findPath(startRef, endRef, &start.x, &end.x, &mesh->Filter(), polygons.data(), &count,
                        NavMesh::MaxPathPolygons);
        polygons.resize(static_cast<size_t>(count));
        if (polygons.empty() || polygons.back() != endRef) {
            polygons.clear();
        }
        return polygons;
    }

    // A route's length through the midpoints of the edges it crosses, from the start
    // point to the goal point.
    float MidpointLength(const std::vector<dtPolyRef>& route, glm::vec3 start, glm::vec3 end) const {
        glm::vec3 at = start;
        float length = 0;
        for (size_t i = 1; i < route.size(); ++i) {
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            mesh->Detour()->getTileAndPolyByRefUnsafe(route[i - 1], &tile, &poly);
            bool crossed = false;
            for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const dtLink& link = tile->links[k];
                if (link.ref == route[i]) {
                    const float* a = &tile->verts[poly->verts[link.edge] * 3];
                    const float* b = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
                    glm::vec3 mid((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2);
                    length += glm::distance(at, mid);
                    at = mid;
                    crossed = true;
                    break;
                }
            }
            EXPECT_TRUE(crossed) << "polygons " << i - 1 << " and " << i << " are not neighbours";
        }
        return length + glm::distance(at, end);
    }

    // The library's own answer: nearest polygons, its search, and the straight path.
    std::vector<glm::vec3> FreshPath(glm::vec3 from, glm::vec3 to, glm::vec3 extents, bool& reached) const {
        glm::vec3 start;
        glm::vec3 end;
        dtPolyRef startRef = Nearest(from, extents, start);
        dtPolyRef endRef = Nearest(to, extents, end);
        reached = false;
        if (startRef == 0 || endRef == 0) {
            return {};
        }
        std::vector<dtPolyRef> polygons(NavMesh::MaxPathPolygons);
        int count = 0;
        fresh->findPath(startRef, endRef, &start.x, &end.x, &mesh->Filter(), polygons.data(), &count,
                        NavMesh::MaxPathPolygons);
        if (count == 0) {
            return {};
        }
        glm::vec3 goal = end;
        reached = polygons[static_cast<size_t>(count) - 1] == endRef;
        if (!reached) {
            fresh->closestPointOnPoly(polygons[static_cast<size_t>(count) - 1], &end.x, &goal.x, nullptr);
        }
        std::vector<glm::vec3> corners(NavMesh::MaxPathPolygons);
        int corner = 0;
        fresh->findStraightPath(&start.x, &goal.x, polygons.data(), count, &corners[0].x, nullptr, nullptr,
                                &corner, NavMesh::MaxPathPolygons);
        corners.resize(static_cast<size_t>(corner));
        return corners;
    }

    // Every leg of the path stays on the mesh: points a few centimetres apart along it
    // all lie over a polygon.
    void ExpectWalkable(const std::vector<glm::vec3>& corners) const {
        for (size_t i = 1; i < corners.size(); ++i) {
            glm::vec3 a = corners[i - 1];
            glm::vec3 b = corners[i];
            int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.05f));
            for (int s = 0; s <= steps; ++s) {
                glm::vec3 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
                glm::vec3 on;
                ASSERT_NE(Nearest(p, glm::vec3(0.1f, 1, 0.1f), on), 0u) << "leg " << i << " step " << s;
                EXPECT_LT(std::hypot(on.x - p.x, on.z - p.z), 1e-3f) << "leg " << i << " leaves the mesh";
            }
        }
    }

    // The path leaves from the start's mesh point, ends at the goal's, never leaves the
    // mesh and is no longer than the library's; where the goal cannot be reached, it is
    // the library's own way to as near it as can be got.
    void ExpectSound(glm::vec3 from, glm::vec3 to, glm::vec3 extents, bool found,
                     const std::vector<glm::vec3>& corners, float* ours = nullptr,
                     float* theirs = nullptr) const {
        bool reached = false;
        std::vector<glm::vec3> expected = FreshPath(from, to, extents, reached);
        ASSERT_EQ(found, !expected.empty());
        if (!found) {
            EXPECT_TRUE(corners.empty());
            return;
        }
        if (!reached) {
            ASSERT_EQ(corners.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(corners[i], expected[i]) << "corner " << i;
            }
            return;
        }
        ASSERT_FALSE(corners.empty());
        glm::vec3 start;
        glm::vec3 end;
        Nearest(from, extents, start);
        Nearest(to, extents, end);
        EXPECT_EQ(corners.front(), start);
        EXPECT_EQ(corners.back(), end);
        ExpectWalkable(corners);
        EXPECT_LE(LengthOf(corners), LengthOf(expected) * LengthTolerance + LengthSlack);
        if (ours != nullptr && theirs != nullptr) {
            *ours += LengthOf(corners);
            *theirs += LengthOf(expected);
        }
    }
};

struct Plan {
    const char* name;
    glm::vec3 from;
    glm::vec3 to;
    glm::vec3 extents;
    bool found;
};

// Planned in this order on one mesh, so each plan follows the one above it: many toward
// one goal, from either side of the wall, from within the goal's own polygon and from
// above, below and beside the floor; goals
// that differ by the least a float can; a search box that alone decides whether the goal
// is on the mesh; goals off the mesh and starts that cannot reach the goal.
const Plan Plans[] = {
    {"first toward the goal", {-15, 0, -15}, {15, 0, 15}, Box, true},
    {"another toward the same goal", {15, 0, -15}, {15, 0, 15}, Box, true},
    {"one beside the wall", {3, 0, -2}, {15, 0, 15}, Box, true},
    {"one behind the blocks", {-10, 0, 10}, {15, 0, 15}, Box, true},
    {"one next to the goal", {14.5f, 0, 14.5f}, {15, 0, 15}, Box, true},
    {"one at the goal", {15, 0, 15}, {15, 0, 15}, Box, true},
    {"one from a walker's centre height", {-15, 1.02f, -15}, {15, 0, 15}, Box, true},
    {"one from a step above the floor", {-12, 0.3f, 12}, {15, 0, 15}, Box, true},
    {"one from below the floor", {-12, -0.5f, 12}, {15, 0, 15}, Box, true},
    {"one from above a flat box's reach", {-12, 1.5f, 12}, {15, 0, 15}, Flat, false},
    {"one from the edge of a block", {-7, 0, 10}, {15, 0, 15}, Box, true},
    {"one over the floor nearer the raised floor's top", {8.1f, 3.2f, -16}, {15, 0, 15}, Box, true},
    {"one over the floor nearer the floor", {8.2f, 1.9f, -16}, {15, 0, 15}, Box, true},
    {"the goal a float's step away", {-15, 0, -15}, {std::nextafter(15.0f, 16.0f), 0, 15}, Box, true},
    {"the goal moved across the wall", {15, 0, 15}, {-3, 0, -4}, Box, true},
    {"from round the far gap", {-18, 0, 4}, {-3, 0, -4}, Box, true},
    {"a goal above the floor", {-15, 0, -15}, {5, 3, 5}, Box, true},
    {"the same goal in a flat box", {-15, 0, -15}, {5, 3, 5}, Flat, false},
    {"and in the tall box again", {15, 0, 15}, {5, 3, 5}, Box, true},
    {"a start on the platform no path reaches", {30, 0, 1}, {5, 3, 5}, Box, true},
    {"a goal on that platform", {-15, 0, -15}, {30, 0, 1}, Box, true},
    {"and from the platform to it", {31, 0, -1}, {30, 0, 1}, Box, true},
    {"a goal off the mesh", {-15, 0, -15}, {80, 0, 80}, Box, false},
    {"the same from elsewhere", {15, 0, 15}, {80, 0, 80}, Box, false},
    {"a goal of NaNs", {-15, 0, -15}, {NaN, NaN, NaN}, Box, false},
    {"and again", {15, 0, -15}, {NaN, NaN, NaN}, Box, false},
    {"a start off the mesh toward a known goal", {80, 0, 80}, {15, 0, 15}, Box, false},
    {"back on", {-15, 0, 15}, {15, 0, 15}, Box, true},
};

TEST_F(NavMeshPathTest, EveryPlanIsSoundWhateverWasPlannedBefore) {
    std::vector<glm::vec3> corners;
    corners.reserve(NavMesh::MaxPathPolygons);
    for (const Plan& plan : Plans) {
        SCOPED_TRACE(plan.name);
        bool found = mesh->FindPath(plan.from, plan.to, plan.extents, corners);
        EXPECT_EQ(found, plan.found);
        ExpectSound(plan.from, plan.to, plan.extents, found, corners);
    }
}

// A horde's plans: a goal that moves a little between rounds, each round many starts all
// over the floor planning toward it.
TEST_F(NavMeshPathTest, AHordePlanningTowardOneGoalGetsPathsAsShortAsSearchingAlone) {
    uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        return static_cast<float>((s >> 8) & 0xffff) / 65536.0f;
    };
    std::vector<glm::vec3> corners;
    float ours = 0;
    float theirs = 0;
    // The same routes, pulled tight by the library: a path that goes straight to the goal
    // without it must be the one it would make.
    NavGoalTree tree(*mesh->Detour(), mesh->Filter());
    std::vector<dtPolyRef> route(NavMesh::MaxPathPolygons);
    std::vector<glm::vec3> pulled(NavMesh::MaxPathPolygons);
    for (int round = 0; round < 8; ++round) {
        float a = static_cast<float>(round) * 0.7f;
        glm::vec3 goal(14 * std::cos(a), 0, 14 * std::sin(a));
        glm::vec3 end;
        tree.Aim(Nearest(goal, Box, end), end);
        for (int i = 0; i < 40; ++i) {
            // Every other one from a walker's centre, as a horde plans.
            glm::vec3 from(-19 + 38 * next(), i % 2 == 0 ? 0 : 1.02f, -19 + 38 * next());
            SCOPED_TRACE(testing::Message() << "round " << round << " from " << from.x << ", " << from.z);
            bool found = mesh->FindPath(from, goal, Box, corners);
            ExpectSound(from, goal, Box, found, corners, &ours, &theirs);
            glm::vec3 start;
            int count = tree.Route(Nearest(from, Box, start), start, route.data(), NavMesh::MaxPathPolygons);
            if (count > 0) {
                int made = 0;
                fresh->findStraightPath(&start.x, &end.x, route.data(), count, &pulled[0].x, nullptr, nullptr,
                                        &made, NavMesh::MaxPathPolygons);
                ASSERT_EQ(corners.size(), static_cast<size_t>(made));
                for (size_t k = 0; k < corners.size(); ++k) {
                    EXPECT_LT(glm::distance(corners[k], pulled[k]), 1e-4f) << "corner " << k;
                }
            }
        }
    }
    // The horde as a whole walks no farther.
    EXPECT_GT(theirs, 0);
    EXPECT_LE(ours, theirs * 1.001f);
}

// The shared search's routes against the library's own, polygon by polygon, in the
// measure both go by: never longer, whatever goal the tree grew toward before.
TEST_F(NavMeshPathTest, SharedRoutesAreNeverLongerThanTheLibrarysInTheMeasureBothUse) {
    NavGoalTree tree(*mesh->Detour(), mesh->Filter());
    const glm::vec3 goals[] = {{15, 0, 15}, {-3, 0, -4}, {15, 0, 15}, {-6, 0, 12}, {18, 0, -18}};
    uint32_t s = 777;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        return static_cast<float>((s >> 8) & 0xffff) / 65536.0f;
    };
    std::vector<dtPolyRef> route(NavMesh::MaxPathPolygons);
    int compared = 0;
    for (glm::vec3 goal : goals) {
        glm::vec3 end;
        dtPolyRef endRef = Nearest(goal, Box, end);
        ASSERT_NE(endRef, 0u);
        tree.Aim(endRef, end);
        for (int i = 0; i < 40; ++i) {
            glm::vec3 from(-19 + 38 * next(), 0, -19 + 38 * next());
            SCOPED_TRACE(testing::Message()
                         << "from " << from.x << ", " << from.z << " to " << goal.x << ", " << goal.z);
            glm::vec3 start;
            dtPolyRef startRef = Nearest(from, Box, start);
            ASSERT_NE(startRef, 0u);
            int count = tree.Route(startRef, start, route.data(), NavMesh::MaxPathPolygons);
            std::vector<dtPolyRef> expected = FreshRoute(startRef, start, endRef, end);
            ASSERT_EQ(count > 0, !expected.empty());
            if (count == 0) {
                continue; // on a floor of its own, which the next test covers
            }
            std::vector<dtPolyRef> ours(route.begin(), route.begin() + count);
            ASSERT_EQ(ours.front(), startRef);
            ASSERT_EQ(ours.back(), endRef);
            EXPECT_LE(MidpointLength(ours, start, end),
                      MidpointLength(expected, start, end) * 1.0001f + 1e-4f);
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
}

TEST_F(NavMeshPathTest, SharedRoutesStopAtWhatTheyMayHoldAndFindNoneToAnIsland) {
    NavGoalTree tree(*mesh->Detour(), mesh->Filter());
    glm::vec3 end;
    dtPolyRef endRef = Nearest({15, 0, 15}, Box, end);
    glm::vec3 start;
    dtPolyRef startRef = Nearest({-15, 0, -15}, Box, start);
    glm::vec3 island;
    dtPolyRef islandRef = Nearest({30, 0, 1}, Box, island);
    tree.Aim(endRef, end);
    std::vector<dtPolyRef> route(NavMesh::MaxPathPolygons, 0);
    int whole = tree.Route(startRef, start, route.data(), NavMesh::MaxPathPolygons);
    ASSERT_GT(whole, 2);
    std::vector<dtPolyRef> full(route.begin(), route.begin() + whole);
    // A shorter buffer holds the same route's first polygons and nothing past its end.
    std::fill(route.begin(), route.end(), 0);
    EXPECT_EQ(tree.Route(startRef, start, route.data(), 2), 2);
    EXPECT_EQ(route[0], full[0]);
    EXPECT_EQ(route[1], full[1]);
    EXPECT_EQ(route[2], 0u);
    EXPECT_EQ(tree.Route(startRef, start, route.data(), 0), 0);
    EXPECT_EQ(tree.Route(islandRef, island, route.data(), NavMesh::MaxPathPolygons), 0);
    EXPECT_EQ(tree.Route(0, start, route.data(), NavMesh::MaxPathPolygons), 0);
    // The island's tree reaches only the island.
    tree.Aim(islandRef, island);
    EXPECT_EQ(tree.Route(startRef, start, route.data(), NavMesh::MaxPathPolygons), 0);
    EXPECT_GE(tree.Route(islandRef, glm::vec3(31, 0, -1), route.data(), NavMesh::MaxPathPolygons), 1);
    // Aimed at nothing, it routes nothing.
    tree.Aim(0, end);
    EXPECT_EQ(tree.Route(startRef, start, route.data(), NavMesh::MaxPathPolygons), 0);
}

} // namespace
