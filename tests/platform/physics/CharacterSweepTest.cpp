// Character moves among upright boxes, spheres and capsules take closed forms; anything
// else in reach sends the move through Bullet's general sweeps. Both must end in the
// same place, and a move must see whatever moved before it in the same frame.
#include "PhysicsFixture.h"

#include "platform/physics/CharacterController.h"

#include <functional>

using namespace Platform;

namespace {

constexpr float Frame = 1.0f / 60;

// Flat ground with its top at y = 0, and a hero standing on it at the origin.
class SweepTest : public PhysicsTest {
public:
    void SetUp() override { Solid("Ground", {0, -0.5f, 0}, {60, 1, 60}); }

    // With `general` set, a box carries a thin slab just under its top face, tilted a
    // little: it has no closed form and never touches anything, but lies within reach of
    // every move on or near the box, so those moves go through Bullet.
    bool general = false;
    BoxCollider* Solid(const std::string& name, glm::vec3 at, glm::vec3 size) {
        BoxCollider* box = Box(name, at, size, false);
        if (general) {
            // A child, so it turns with its box.
            SceneObject* slab = SceneObject::Create(name + "Slab", box->GetTransform());
            slab->GetTransform()->SetLocalPosition({0, size.y / 2 - 0.1f, 0});
            slab->GetTransform()->SetLocalEulerAngles({0.05f, 0, 0});
            slab->AddComponent<BoxCollider>()->SetSize({size.x * 0.9f, 0.05f, size.z * 0.9f});
        }
        return box;
    }

    CharacterController* Character(const std::string& name, glm::vec3 feet) {
        auto* cc = Object(name, feet, false)->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        return cc;
    }
    void Ball(const std::string& name, glm::vec3 at, float radius) { Sphere(name, at, radius); }
    // A solid upright capsule, as enemies' bodies are.
    void Post(const std::string& name, glm::vec3 feet) {
        Object(name, feet, false)->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
    }
};

struct Scenario {
    const char* name;
    std::function<void(SweepTest&)> build;
    glm::vec3 feet;
    glm::vec3 heading; // walked at 3 units/s, with gravity, for two seconds
};

class SweepAgreement : public SweepTest, public ::testing::WithParamInterface<Scenario> {
public:
    // Where the hero ends after walking the scenario, and whether it last stood on something.
    std::pair<glm::vec3, bool> Walk() {
        GetParam().build(*this);
        CharacterController* hero = Character("Hero", GetParam().feet);
        float fall = 0;
        for (int i = 0; i < 120; ++i) {
            fall -= 9.8f * Frame;
            glm::vec3 v = GetParam().heading * 3.0f;
            v.y = fall;
            hero->Move(v * Frame);
            if (hero->IsGrounded()) {
                fall = 0;
            }
        }
        return {hero->GetTransform()->Position(), hero->IsGrounded()};
    }
};

TEST_P(SweepAgreement, ClosedFormEndsWhereBulletEnds) {
    auto [closed, closedGrounded] = Walk();
    host.Clear();
    world.reset();
    world = std::make_unique<PhysicsWorld>();
    general = true;
    SetUp();
    auto [bullet, bulletGrounded] = Walk();
    EXPECT_NEAR(closed.x, bullet.x, 0.03f);
    EXPECT_NEAR(closed.y, bullet.y, 0.03f);
    EXPECT_NEAR(closed.z, bullet.z, 0.03f);
    EXPECT_EQ(closedGrounded, bulletGrounded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepAgreement,
    ::testing::Values(
        Scenario{"TurnedWall",
                 [](SweepTest& arena) {
                     arena.Solid("Wall", {0, 1, 3}, {8, 2, 0.5f})->GetTransform()->SetEulerAngles({0, 30, 0});
                 },
                 {0, 0.02f, 0},
                 {0, 0, 1}},
        Scenario{"Crease",
                 [](SweepTest& arena) {
                     arena.Solid("WallA", {0, 1, 3}, {8, 2, 0.5f});
                     arena.Solid("WallB", {2, 1, 0}, {0.5f, 2, 8});
                 },
                 {0, 0.02f, 0},
                 glm::normalize(glm::vec3(1, 0, 1))},
        Scenario{"StandingCharacter",
                 [](SweepTest& arena) {
                     arena.Character("Other", {0.3f, 0.02f, 2});
                 },
                 {0, 0.02f, 0},
                 {0, 0, 1}},
        Scenario{"UprightCapsule",
                 [](SweepTest& arena) {
                     arena.Post("Post", {-0.2f, 0, 2});
                 },
                 {0, 0.02f, 0},
                 {0, 0, 1}},
        Scenario{"Ball",
                 [](SweepTest& arena) {
                     arena.Ball("Ball", {0.4f, 0.6f, 2}, 0.6f);
                 },
                 {0, 0.02f, 0},
                 {0, 0, 1}},
        Scenario{"FallOntoABlock",
                 [](SweepTest& arena) {
                     arena.Solid("Block", {0, 0.5f, 0}, {2, 1, 2});
                 },
                 {0.3f, 3, 0},
                 {1, 0, 0}}),
    [](const ::testing::TestParamInfo<Scenario>& testInfo) { return std::string(testInfo.param.name); });

// In closed form, and through Bullet (which must then see the characters moved before).
TEST_F(SweepTest, AMoveSeesWhatMovedBeforeItInTheSameFrame) {
    for (bool bullet : {false, true}) {
        SCOPED_TRACE(bullet ? "through Bullet" : "in closed form");
        host.Clear();
        world.reset();
        world = std::make_unique<PhysicsWorld>();
        general = bullet;
        SetUp();
        CharacterController* first = Character("First", {0, 0.02f, 0});
        CharacterController* second = Character("Second", {0, 0.02f, -3});
        BoxCollider* gate = Box("Gate", {10, 1, 0}, {4, 2, 0.5f});
        Step();

        // The first walks into the second's path; the second, moved next, stops against it.
        first->Move({0, 0, -1.5f});
        second->Move({0, 0, 3});
        EXPECT_NEAR(second->GetTransform()->Position().z, first->GetTransform()->Position().z - 1, 0.03f);

        // A wall put in the way by its transform alone, then a character put there the same way.
        gate->GetTransform()->SetPosition({0, 1, 2});
        first->Move({0, 0, 3});
        EXPECT_NEAR(first->GetTransform()->Position().z, 2 - 0.25f - 0.5f, 0.03f);
        second->GetTransform()->SetPosition({3, 0.02f, first->GetTransform()->Position().z});
        first->Move({3, 0, 0});
        EXPECT_NEAR(first->GetTransform()->Position().x, 2, 0.03f);
    }
}

} // namespace
