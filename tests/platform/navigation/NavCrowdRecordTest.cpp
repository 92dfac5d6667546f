/*
 * Destroys a navigation world under a living agent, checks that the agent stands idle without one,
 * then builds a second world and expects the agent to finish its walk. The fixture bakes a 20 x 20
 * floor, and the two cases differ in how many frames run before the first world goes: none, or
 * half a second of walking.
 */
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

using namespace Platform;

namespace {

struct OutlivingCase {
    const char* name;
    int framesBefore; // 0: its path request still waits in the queue
};

std::ostream& operator<<(std::ostream& os, const OutlivingCase& c) {
    return os << c.name;
}

class AgentOutlivingItsWorld : public ::testing::TestWithParam<OutlivingCase> {
protected:
    // Members are destroyed in reverse order, so the navigation world goes before the host.
    SceneHost host;
    std::unique_ptr<NavigationWorld> navigation;
    LogCapture logs;

    void SetUp() override {
        SceneObject* ground = SceneObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        ground->AddComponent<NavMeshSurface>();
        navigation = std::make_unique<NavigationWorld>();
        ASSERT_TRUE(navigation->BakeScene());
    }
};

// What an agent's errand was in one world (a queued request, a path, a velocity) goes
// with that world's crowd: in the next it asks afresh and walks.
TEST_P(AgentOutlivingItsWorld, WalksOnInTheNextOne) {
    const OutlivingCase& c = GetParam();
    SceneObject* o = SceneObject::Create("Agent");
    o->GetTransform()->SetPosition({-7, 0, -7});
    NavAgent* a = o->AddComponent<NavAgent>();
    ASSERT_TRUE(a->SetDestination({7, 0, -7}));
    for (int i = 0; i < c.framesBefore; ++i) {
        host.Frame(1.0 / 60);
    }
    // The agent stays alive with its destination set; what the old crowd held for it is gone.
    navigation.reset();
    EXPECT_FALSE(a->IsOnNavMesh());
    EXPECT_EQ(a->Velocity(), glm::vec3(0)) << "outside any crowd it does not move";
    EXPECT_FALSE(a->PathPending());

    navigation = std::make_unique<NavigationWorld>();
    ASSERT_TRUE(navigation->BakeScene());
    EXPECT_TRUE(a->IsOnNavMesh());
    // Six seconds for the 14 m from start to goal. SetDestination is not called again, so the
    // agent itself must have kept the destination and asked the new world for a path.
    for (int i = 0; i < 6 * 60; ++i) {
        host.Frame(1.0 / 60);
    }
    EXPECT_LT(glm::distance(a->GetTransform()->Position(), glm::vec3(7, 0, -7)), 0.35f);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, AgentOutlivingItsWorld,
                         ::testing::Values(OutlivingCase{"WhileItsRequestWaits", 0},
                                           OutlivingCase{"WhileItWalks", 30}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
