#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

// The path as a query of its own finds it, asked afresh every time: what FindPath must
// return whatever it planned before.
std::vector<glm::vec3> FreshPath(const NavMesh& mesh, glm::vec3 from, glm::vec3 to, glm::vec3 extents) {
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(),
                                                                     dtFreeNavMeshQuery);
    EXPECT_FALSE(dtStatusFailed(query->init(mesh.Detour(), 4096)));
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    glm::vec3 start(0);
    glm::vec3 end(0);
    query->findNearestPoly(&from.x, &extents.x, &mesh.Filter(), &startRef, &start.x);
    query->findNearestPoly(&to.x, &extents.x, &mesh.Filter(), &endRef, &end.x);
    if (startRef == 0 || endRef == 0) {
        return {};
    }
    std::vector<dtPolyRef> polygons(NavMesh::MaxPathPolygons);
    int count = 0;
    query->findPath(startRef, endRef, &start.x, &end.x, &mesh.Filter(), polygons.data(), &count,
                    NavMesh::MaxPathPolygons);
    if (count == 0) {
        return {};
    }
    glm::vec3 goal = end;
    if (polygons[static_cast<size_t>(count) - 1] != endRef) {
        query->closestPointOnPoly(polygons[static_cast<size_t>(count) - 1], &end.x, &goal.x, nullptr);
    }
    std::vector<glm::vec3> corners(NavMesh::MaxPathPolygons);
    int corner = 0;
    query->findStraightPath(&start.x, &goal.x, polygons.data(), count, &corners[0].x, nullptr, nullptr,
                            &corner, NavMesh::MaxPathPolygons);
    corners.resize(static_cast<size_t>(corner));
    return corners;
}

struct Plan {
    const char* name;
    glm::vec3 from;
    glm::vec3 to;
    glm::vec3 extents;
    bool found;
};

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
const glm::vec3 Box(2, 4, 2);
const glm::vec3 Flat(2, 0.5f, 2);

// Planned in this order on one mesh, so each plan follows the one above it: many toward
// one goal, goals that differ by the least a float can, a search box that alone decides
// whether the goal is on the mesh, and goals off it.
const Plan Plans[] = {
    {"first toward the goal", {-8, 0, -8}, {8, 0, 8}, Box, true},
    {"another toward the same goal", {8, 0, -8}, {8, 0, 8}, Box, true},
    {"one beside the block", {-3, 0, 0}, {8, 0, 8}, Box, true},
    {"the goal a float's step away", {-8, 0, -8}, {std::nextafter(8.0f, 9.0f), 0, 8}, Box, true},
    {"the goal moved across the block", {8, 0, -8}, {-8, 0, 8}, Box, true},
    {"a goal above the floor", {-8, 0, -8}, {5, 3, 5}, Box, true},
    {"the same goal in a flat box", {-8, 0, -8}, {5, 3, 5}, Flat, false},
    {"and in the tall box again", {8, 0, 8}, {5, 3, 5}, Box, true},
    {"a goal off the mesh", {-8, 0, -8}, {50, 0, 50}, Box, false},
    {"the same from elsewhere", {8, 0, 8}, {50, 0, 50}, Box, false},
    {"a goal of NaNs", {-8, 0, -8}, {NaN, NaN, NaN}, Box, false},
    {"and again", {8, 0, -8}, {NaN, NaN, NaN}, Box, false},
    {"a start off the mesh toward a known goal", {50, 0, 50}, {8, 0, 8}, Box, false},
    {"back on", {-8, 0, 8}, {8, 0, 8}, Box, true},
};

TEST(NavMeshPath, EveryPlanIsTheOneAFreshQueryFinds) {
    SceneHost host;
    PhysicsWorld physics;
    NavigationWorld::Settings settings;
    settings.bakeOnSceneLoad = false;
    NavigationWorld navigation(settings);
    // A 20 x 20 floor with its top at y = 0 and a 4 x 4 block in the middle.
    SceneObject* ground = SceneObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    ground->AddComponent<NavMeshSurface>();
    SceneObject* block = SceneObject::Create("Block");
    block->GetTransform()->SetPosition({0, 1, 0});
    block->AddComponent<NavMeshObstacle>()->SetSize({4, 2, 4});
    ASSERT_TRUE(navigation.BakeScene());
    const NavMesh& mesh = *navigation.Mesh();

    std::vector<glm::vec3> corners;
    corners.reserve(NavMesh::MaxPathPolygons);
    for (const Plan& plan : Plans) {
        SCOPED_TRACE(plan.name);
        bool found = mesh.FindPath(plan.from, plan.to, plan.extents, corners);
        EXPECT_EQ(found, plan.found);
        std::vector<glm::vec3> fresh = FreshPath(mesh, plan.from, plan.to, plan.extents);
        ASSERT_EQ(corners.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(corners[i], fresh[i]) << "corner " << i;
        }
    }
}

} // namespace
