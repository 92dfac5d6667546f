// A layer told to ignore itself (a horde whose members never touch each other) is
// kept apart in the broadphase; its members must still meet everything else, in
// contacts, in queries and in the controller's sweeps.
#include "PhysicsFixture.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

#include <algorithm>

using namespace Platform;
using Reports = std::vector<std::string>;

namespace {

constexpr int Horde = 5;
constexpr int OtherHorde = 6;

Reports Sorted(Reports r) {
    std::sort(r.begin(), r.end());
    return r;
}

// Two horde members overlapping each other, one of them inside a hero's sphere and the
// other inside a member of a second horde; everything is a trigger, so each pair reports.
class HordeLayerTest : public PhysicsTest {
protected:
    SphereCollider* first = nullptr;
    SphereCollider* second = nullptr;

    void SetUp() override {
        world->IgnoreLayerCollision(Horde, Horde);
        world->IgnoreLayerCollision(OtherHorde, OtherHorde);
        first = Member("E1", {0, 0, 0}, Horde);
        second = Member("E2", {0.5f, 0, 0}, Horde);
        Member("F1", {1.2f, 0, 0}, OtherHorde);
        Sphere("Hero", {-0.9f, 0, 0}, 0.5f, true);
    }

    SphereCollider* Member(const std::string& name, glm::vec3 at, int layer) {
        SphereCollider* c = Sphere(name, at, 0.5f, true);
        c->GetSceneObject()->SetLayer(layer);
        return c;
    }
};

TEST_F(HordeLayerTest, MembersMeetOthersButNotEachOther) {
    Step();
    EXPECT_EQ(Sorted(Take()), Sorted({"E1:TriggerEnter:Hero", "Hero:TriggerEnter:E1", "E2:TriggerEnter:F1",
                                      "F1:TriggerEnter:E2"}));

    // Walked out of the hero a little at a time (inside its fattened leaf at first), then
    // thrown across the arena in one frame, then back into the horde and onto the hero.
    for (float x : {-0.1f, 0.2f, 0.5f}) {
        first->GetTransform()->SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_EQ(Sorted(Take()), Sorted({"E1:TriggerExit:Hero", "Hero:TriggerExit:E1", "E1:TriggerEnter:F1",
                                      "F1:TriggerEnter:E1"}));
    first->GetTransform()->SetPosition({60, 0, 0});
    Step();
    EXPECT_EQ(Sorted(Take()), Sorted({"E1:TriggerExit:F1", "F1:TriggerExit:E1"}));
    first->GetTransform()->SetPosition({-0.6f, 0, 0});
    Step();
    EXPECT_EQ(Sorted(Take()), Sorted({"E1:TriggerEnter:Hero", "Hero:TriggerEnter:E1"}));
}

TEST_F(HordeLayerTest, LettingTheHordeTouchItselfAgainPairsItsMembers) {
    Step();
    Take();
    world->IgnoreLayerCollision(Horde, Horde, false);
    Step();
    EXPECT_EQ(Sorted(Take()), Sorted({"E1:TriggerEnter:E2", "E2:TriggerEnter:E1"}));
    world->IgnoreLayerCollision(Horde, Horde);
    Step();
    EXPECT_EQ(Sorted(Take()), Sorted({"E1:TriggerExit:E2", "E2:TriggerExit:E1"}));
}

TEST_F(HordeLayerTest, QueriesAndSweepsSeeTheHorde) {
    std::vector<std::string> found;
    for (Collider* c : Physics::OverlapSphere({0.25f, 0, 0}, 0.1f, LayerMask(1u << Horde))) {
        found.push_back(c->GetSceneObject()->Name());
    }
    EXPECT_EQ(found, (Reports{"E1", "E2"}));
    auto hits = Physics::RaycastAll({-5, 0, 0}, {1, 0, 0}, 20);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[1].collider->GetSceneObject()->Name(), "E1");

    // A solid horde member stops the hero's controller like a wall does.
    SceneObject* wall = Object("Blocker", {0, 0, 5}, false);
    wall->SetLayer(Horde);
    wall->AddComponent<CapsuleCollider>();
    SceneObject* hero = Object("Walker", {-3, 0, 5}, false);
    auto* controller = hero->AddComponent<CharacterController>();
    controller->SetCenter({0, 0, 0});
    controller->Move({6, 0, 0});
    EXPECT_LT(hero->GetTransform()->Position().x, -0.5f);
}

} // namespace
