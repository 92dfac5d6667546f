/*
 * Checks the hand-over between animated bones and their physics bodies in both directions. While
 * the bodies are kinematic, moving the transforms must carry the colliders along, which rays cast
 * downward confirm. Once the bodies are dynamic, the simulation must move the bones, which is read
 * back from their positions. Changes take effect through host frames of 1/60 s, so results are
 * looked at only after a frame has run.
 */
#include "platform/animation/RagdollBones.h"

#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Platform;

namespace {

// A two-bone rig over flat ground (top at y = 0): "Model" carries the hand-over, its
// "Hips" bone a body, and "Leg" below it a body jointed to the hips.
class RagdollBonesTest : public ::testing::Test {
protected:
    // Declared before the world, so it is built first and destroyed last.
    SceneHost host;
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    SceneObject* model = nullptr;
    Transform* hips = nullptr;
    Transform* leg = nullptr;

    void SetUp() override {
        auto* ground = SceneObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});

        model = SceneObject::Create("Model");
        // Added while the model has no bones yet, so the component has to pick up the bodies
        // later; the first test expects both after one frame.
        model->AddComponent<RagdollBones>();
        hips = Bone("Hips", model->GetTransform(), {0, 1.5f, 0}, {0.5f, 0.3f, 0.3f}, {0, 0, 0});
        // The leg's origin is its joint, at y = 1.2, and the box hangs below it from 1.2 to 0.7,
        // so turning the bone swings the box about its upper end.
        leg = Bone("Leg", hips, {0, -0.3f, 0}, {0.15f, 0.5f, 0.15f}, {0, -0.25f, 0});
        leg->GetSceneObject()->AddComponent<CharacterJoint>()->SetConnectedBody(
            hips->GetSceneObject()->GetComponent<Rigidbody>());
    }

    // The parent is set before the position, so local is an offset from the parent bone. The body
    // starts kinematic and stays so until GoLimp.
    Transform* Bone(const char* name, Transform* parent, glm::vec3 local, glm::vec3 size, glm::vec3 center) {
        auto* o = SceneObject::Create(name);
        o->GetTransform()->SetParent(parent, false);
        o->GetTransform()->SetLocalPosition(local);
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetCenter(center);
        return o->GetTransform();
    }

    void Frame() { host.Frame(1.0 / 60); }
    // Switches both bodies between two frames, so no step runs with only half the rig limp.
    void GoLimp() {
        hips->GetSceneObject()->GetComponent<Rigidbody>()->SetIsKinematic(false);
        leg->GetSceneObject()->GetComponent<Rigidbody>()->SetIsKinematic(false);
    }
    // Gives the first collider under the point within 20 m, or null when the ray meets nothing.
    Collider* HitBelow(glm::vec3 from) {
        RaycastHit hit;
        return Physics::Raycast(from, {0, -1, 0}, 20, hit) ? hit.collider : nullptr;
    }
};

TEST_F(RagdollBonesTest, KinematicBodiesRideTheAnimatedBones) {
    Frame();
    ASSERT_EQ(model->GetComponent<RagdollBones>()->BodyCount(), 2);
    // The animation carries the rig 3 m sideways and swings the leg out to the front.
    model->GetTransform()->SetPosition({3, 0, 0});
    // Turning -90 degrees about x takes the leg from pointing down to pointing along +z. Its box
    // then reaches from z = 0 to 0.5, so the ray at z = 0.4 meets it well clear of the hips, which
    // end at 0.15.
    leg->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    Frame();
    EXPECT_EQ(HitBelow({3, 5, 0}), hips->GetSceneObject()->GetComponent<Collider>());
    EXPECT_EQ(HitBelow({3, 5, 0.4f}), leg->GetSceneObject()->GetComponent<Collider>())
        << "the swung leg's body is where the animation put the leg";
    EXPECT_NE(HitBelow({0, 5, 0}), hips->GetSceneObject()->GetComponent<Collider>())
        << "no body is left behind where the rig stood";
}

struct LimpCase {
    const char* name;
    float runSpeed; // m/s along +z before the rig goes limp
    float minForward;
    float maxForward;
};

class RagdollHandOverTest : public RagdollBonesTest, public ::testing::WithParamInterface<LimpCase> {};

TEST_P(RagdollHandOverTest, DynamicBodiesLeadTheBonesAndKeepTheAnimatedSpeed) {
    const LimpCase c = GetParam();
    for (int i = 1; i <= 20; ++i) {
        // No velocity is set anywhere; the speed exists only as movement between frames. At 5 m/s
        // that is about 0.083 m per frame, 1.67 m after 20 frames.
        model->GetTransform()->SetPosition({0, 0, c.runSpeed * i / 60.0f});
        Frame();
    }
    const glm::vec3 start = hips->Position();
    GoLimp();
    // These 90 frames make 1.5 s, time for the hips to drop from 1.5 m and settle.
    for (int i = 0; i < 90; ++i) {
        Frame();
    }
    const glm::vec3 end = hips->Position();
    EXPECT_LT(end.y, 0.6f) << "the hips fell to the ground";
    EXPECT_GT(end.y, 0.0f) << "and rest on it";
    // 0.3 m is the leg's offset below the hips as built; the margin leaves the joint some give.
    EXPECT_NEAR(glm::distance(leg->Position(), hips->Position()), 0.3f, 0.08f) << "the leg stays on the hips";
    EXPECT_GE(end.z - start.z, c.minForward);
    EXPECT_LE(end.z - start.z, c.maxForward);
}

INSTANTIATE_TEST_SUITE_P(Cases, RagdollHandOverTest,
                         ::testing::Values(LimpCase{"Standing", 0, -0.3f, 0.3f},
                                           LimpCase{"Running", 5, 0.8f, 10}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
