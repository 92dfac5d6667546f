/*
 * Exercises character controllers, rigid bodies and a joint against real simulated steps, each
 * test building its scene on the shared ground slab. Controller tests push with repeated Move
 * calls and read the position straight after; the body and joint tests need Step to advance the
 * world. Contact reports pile up until Take collects them, so a test takes the earlier ones before
 * checking what a later action adds.
 */
#include "PhysicsFixture.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

using namespace Platform;

namespace {

// Flat ground with its top at y = 0.
class BodyTest : public PhysicsTest {
protected:
    void SetUp() override { Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    CharacterController* Hero(glm::vec3 position) {
        auto* cc = Object("Hero", position)->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        return cc;
    }
};

TEST_F(BodyTest, ControllerStandsOnTheGroundAndSlidesAlongAWallWithoutPassing) {
    // The wall spans x from -10 to 10, so the slide of about 6 units never reaches its end.
    Box("Wall", {0, 1, 5}, {20, 2, 1}); // face at z = 4.5
    CharacterController* cc = Hero({0, 0.5f, 0});
    for (int i = 0; i < 120; ++i) {
        cc->Move(glm::vec3(0.05f, -0.1f, 0.1f)); // into the wall, slantwise, and down
        // Checked after every move, so a brief pass into the wall fails even if a later move would
        // push the hero back out. The limit is the face at 4.5 less the hero's 0.5 radius.
        ASSERT_LT(cc->GetTransform()->Position().z, 4.5f - 0.5f + 1e-3f);
    }
    glm::vec3 p = cc->GetTransform()->Position();
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(p.y, 0, 0.05f);
    EXPECT_NEAR(p.z, 4.0f, 0.05f);
    // 120 moves of 0.05 ask for 6 units along x; 5 leaves room for small losses.
    EXPECT_GT(p.x, 5.0f) << "the sideways part of the motion carries on along the wall";
}

TEST_F(BodyTest, ControllerStopsInACornerAndIgnoresTriggers) {
    Box("WallA", {0, 1, 5}, {20, 2, 1});
    Box("WallB", {5, 1, 0}, {1, 2, 20}); // faces at z = 4.5 and x = 4.5
    // Lies across the diagonal from 1 to 3 on both axes, so the hero reaches the corner only by
    // walking through it.
    Box("Mist", {2, 1, 2}, {2, 2, 2}, true);
    CharacterController* cc = Hero({0, 0.01f, 0});
    for (int i = 0; i < 200; ++i) {
        cc->Move(glm::vec3(0.1f, -0.05f, 0.1f));
    }
    glm::vec3 p = cc->GetTransform()->Position();
    EXPECT_NEAR(p.x, 4.0f, 0.05f);
    EXPECT_NEAR(p.z, 4.0f, 0.05f);
    EXPECT_TRUE(HasFlag(cc->Flags(), CollisionFlags::Sides));
}

TEST_F(BodyTest, DisablingTheControllerEndsItsContacts) {
    Box("Volume", {0, 1, 0}, {2, 2, 2}, true);
    CharacterController* cc = Hero({0, 0.01f, 0});
    Step();
    // Drops the enter reports, leaving only what the disabling adds.
    Take();
    cc->SetEnabled(false);
    // There is no Step in between: the exits must come from SetEnabled itself.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Volume:TriggerExit:Hero", "Hero:TriggerExit:Volume"}));
}

TEST_F(BodyTest, DynamicBodyFallsAndRestsKinematicOneFollowsItsTransform) {
    SphereCollider* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    auto* rb = ball->GetSceneObject()->AddComponent<Rigidbody>();
    Step(150);
    // The ground's top is at 0, so a ball of radius 0.5 rests with its centre at 0.5.
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.05f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Ground:CollisionEnter:Ball", "Ball:CollisionEnter:Ground"}));

    rb->SetIsKinematic(true);
    ball->GetTransform()->SetPosition({0, 5, 0});
    Step(30);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 5, 1e-4f) << "a kinematic body stays where it is put";
    rb->SetIsKinematic(false);
    Step(5);
    EXPECT_LT(ball->GetTransform()->Position().y, 5);
}

TEST_F(BodyTest, JointHoldsALimbToItsParent) {
    SphereCollider* upper = Sphere("Upper", {0, 5, 0}, 0.3f);
    // Kinematic, so the upper ball hangs in place and only the joint can keep the lower one from
    // falling.
    upper->GetSceneObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
    SphereCollider* lower = Sphere("Lower", {0, 4, 0}, 0.3f);
    lower->GetSceneObject()->AddComponent<Rigidbody>();
    auto* joint = lower->GetSceneObject()->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(upper->GetComponent<Rigidbody>());
    Step(120);
    EXPECT_TRUE(joint->IsFormed());
    // The balls start 1 apart, from y = 5 and y = 4, and must stay so after 120 steps of gravity.
    EXPECT_NEAR(glm::distance(lower->GetTransform()->Position(), upper->GetTransform()->Position()), 1.0f,
                0.05f);
}

} // namespace
