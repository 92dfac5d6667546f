// Every collider's Bullet pose and broadphase box follow its object's transform, however
// the transform came to move (its own write, a parent's, a rotation, a scale) and however
// the world's bodies were added, removed and rebuilt in the meantime. Each case plays a
// script of frames; afterwards every collider must stand where its transform puts it,
// boxed as Bullet itself boxes the shape there, and be found there by a query.
#include "PhysicsFixture.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/Physics.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>

using namespace Platform;
using Reports = std::vector<std::string>;

namespace {

// A layer number, not a mask: queries shift a bit by it to build theirs.
constexpr int Horde = 9;

// The script of a case takes the fixture while the fixture derives from a template over the case.
// A reference needs no complete type, so this declaration breaks the circle.
class FollowFixture;

// One script of moves, run between a first step that settles the scene and a last one that picks
// up whatever the script left unstepped.
struct FollowCase {
    const char* name;
    std::function<void(FollowFixture& f)> script;
    // Reports expected from the script's steps, in any order; empty when it has none to check.
    Reports expected{};
};

// Prints the name alone, as the bytes of a std::function would tell a reader nothing.
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

// The scripts are plain lambdas and not members of the fixture, so the helpers they use from the
// base class are named again here in the public part.
class FollowFixture : public PhysicsTest, public ::testing::WithParamInterface<FollowCase> {
public:
    using PhysicsTest::Box;
    using PhysicsTest::Object;
    using PhysicsTest::Step;
    using PhysicsTest::world;
    // The colliders checked at the end. A script adds those it creates and wants checked, and must
    // take out one it disables for good, since a listed collider without a Bullet object fails the
    // check.
    std::vector<Collider*> colliders;
    SceneObject* member = nullptr; // a horde member: a solid capsule and a trigger sphere

protected:
    void SetUp() override {
        // Keeps horde members from reporting each other, and a member's own capsule and trigger,
        // which share a centre, from being taken as a pair.
        world->IgnoreLayerCollision(Horde, Horde);
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        colliders.push_back(SceneObject::Find("Floor")->GetComponent<Collider>());
        member = Enemy("Member", {3, 0, 0});
        Enemy("Other", {-3, 0, 0});
    }

    SceneObject* Enemy(const std::string& name, glm::vec3 at) {
        SceneObject* o = Object(name, at);
        o->SetLayer(Horde);
        auto* body = o->AddComponent<CapsuleCollider>();
        body->SetCenter({0, 0.8f, 0});
        body->SetRadius(0.45f);
        body->SetHeight(1.6f);
        auto* trigger = o->AddComponent<SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetCenter({0, 0.8f, 0});
        trigger->SetRadius(0.9f);
        colliders.push_back(body);
        colliders.push_back(trigger);
        return o;
    }
};

void ExpectNear(const btVector3& got, const glm::vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x(), want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y(), want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z(), want.z, 1e-4f) << what;
}

// Compares one collider's Bullet state with its transform in three places: the body's pose, its
// box in the broadphase and the result of a query. The assertion on the Bullet object leaves this
// function alone, so the caller still goes on to the other colliders.
void ExpectFollows(PhysicsWorld& world, Collider& c) {
    const std::string name = c.GetSceneObject()->Name() + (c.IsTrigger() ? " trigger" : " solid");
    btCollisionObject* obj = c.BulletObject();
    ASSERT_NE(obj, nullptr) << name;
    const btTransform& pose = obj->getWorldTransform();
    Transform* t = c.GetTransform();
    ExpectNear(pose.getOrigin(), t->TransformPoint(c.Center()), name + " centre");
    // Comparing the turned unit axes, not the quaternions, avoids a false mismatch between q and
    // -q, which are the same rotation.
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 unit(0);
        unit[axis] = 1;
        ExpectNear(pose.getBasis() * btVector3(unit.x, unit.y, unit.z), t->Rotation() * unit,
                   name + " axis " + std::to_string(axis));
    }
    btVector3 min, max, boxMin, boxMax;
    obj->getCollisionShape()->getAabb(pose, min, max);
    // Bullet widens a shape's box by the contact breaking threshold on every side before storing
    // it. With 0.02, a shape spanning 2.55 to 3.45 along x is stored as 2.53 to 3.47.
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    world.Broadphase().getAabb(obj->getBroadphaseHandle(), boxMin, boxMax);
    ExpectNear(boxMin, BulletMath::ToGlm(min - threshold), name + " box min");
    ExpectNear(boxMax, BulletMath::ToGlm(max + threshold), name + " box max");
    // The tree the queries search holds it where it stands now.
    std::vector<Collider*> found = Physics::OverlapSphere(BulletMath::ToGlm(pose.getOrigin()), 0.01f);
    // Several colliders may share a spot, as a member's capsule and trigger do at (3, 0.8, 0), so
    // this one is looked up among all that were found.
    EXPECT_NE(std::find(found.begin(), found.end(), &c), found.end()) << name << " not found where it stands";
}

using Follow = FollowFixture;

TEST_P(Follow, EveryColliderStandsAndIsBoxedWhereItsTransformPutsIt) {
    // The first step lets the world take in the starting scene, and Take drops its reports, so
    // that the expected ones come from the script and the closing step.
    Step();
    Take();
    GetParam().script(*this);
    // Many scripts end on a change they do not step; this step is the one that has to carry it
    // over to Bullet.
    Step();
    if (!GetParam().expected.empty()) {
        Reports got = Take();
        Reports expected = GetParam().expected;
        // Sorting makes the order irrelevant but keeps duplicates, so a report that must come
        // twice is still counted twice.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    for (Collider* c : colliders) {
        ExpectFollows(*world, *c);
    }
}

// Each enemy has one capsule, its solid body; its trigger is a sphere and so is never returned
// here.
Collider* Solid(SceneObject* o) {
    return o->GetComponent<CapsuleCollider>();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Follow,
    ::testing::Values(
        FollowCase{"WalkedAndTurned",
                   [](FollowFixture& f) {
                       // Position and heading change together in each frame. The collider's centre
                       // lies on the axis of the turn, so the turn shows in the body's axes and
                       // not in its origin.
                       for (int i = 1; i <= 10; ++i) {
                           f.member->GetTransform()->SetPositionAndRotation(
                               {3 + 0.05f * i, 0, 0.1f * i}, glm::angleAxis(0.3f * i, glm::vec3(0, 1, 0)));
                           f.Step();
                       }
                   }},
        FollowCase{
            "TeleportedFarAndBack",
            [](FollowFixture& f) {
                f.member->GetTransform()->SetPosition({15, 0, 15});
                f.Step();
                // The layer mask leaves out the floor, and the other member stands at x = -3, so
                // any hit would be this member's old place in the tree.
                EXPECT_TRUE(Physics::OverlapSphere({3, 0.8f, 0}, 0.01f, LayerMask(1u << Horde)).empty())
                    << "still found where it left";
                f.member->GetTransform()->SetPosition({3, 0, 0});
            }},
        FollowCase{"MovedAndTurnedByItsParent",
                   [](FollowFixture& f) {
                       SceneObject* carrier = f.Object("Carrier", {0, 0, 0}, false);
                       f.member->GetTransform()->SetParent(carrier->GetTransform());
                       f.Step();
                       // From here the member's own transform is not written, yet its world pose
                       // changes. After the last move it stands at (3 cos 1 - 2, 0, 4 - 3 sin 1),
                       // about (-0.38, 0, 1.48), still turned by 1 rad.
                       carrier->GetTransform()->SetPositionAndRotation(
                           {1, 0, 2}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
                       f.Step();
                       carrier->GetTransform()->SetPosition({-2, 0, 4});
                   }},
        FollowCase{"RotatedBoxOffItsCentre",
                   [](FollowFixture& f) {
                       BoxCollider* box = f.Box("Crate", {0, 1, 8}, {2, 0.5f, 1});
                       // With its centre off the object's origin the box swings around when the
                       // object turns, so its body must get a new origin although the object's
                       // position stays the same.
                       box->SetCenter({0.5f, 0.2f, 0});
                       f.colliders.push_back(box);
                       f.Step();
                       for (float angle : {0.4f, 1.1f, 2.5f}) {
                           box->GetTransform()->SetRotation(
                               glm::angleAxis(angle, glm::normalize(glm::vec3(1, 2, 0.5f))));
                           f.Step();
                       }
                   }},
        FollowCase{"TiltedCapsule",
                   [](FollowFixture& f) {
                       // The tilt carries the centre along: (0, 0.8, 0) goes to about (0, 0.29,
                       // 0.75) from the object's position, and the capsule's box changes its
                       // proportions.
                       f.member->GetTransform()->SetRotation(glm::angleAxis(1.2f, glm::vec3(1, 0, 0)));
                   }},
        FollowCase{"ScaledWhileWalking",
                   [](FollowFixture& f) {
                       f.member->GetTransform()->SetLocalScale({2, 2, 2});
                       // Stepping here separates the two changes: the scale, which lifts the
                       // centre from 0.8 to 1.6, is taken in first, and the move after it is then
                       // a plain move of a scaled object.
                       f.Step();
                       f.member->GetTransform()->SetPosition({4, 0, 1});
                   }},
        FollowCase{"LayerChangedMidRun",
                   [](FollowFixture& f) {
                       f.member->SetLayer(0);
                       f.Step();
                       f.member->GetTransform()->SetPosition({2, 0, 1});
                       f.Step();
                       // The way back to the horde's layer and the move fall into the same step,
                       // while the earlier change of layer had a step to itself.
                       f.member->SetLayer(Horde);
                       f.member->GetTransform()->SetPosition({3, 0, 0});
                   }},
        FollowCase{"WokenAfterRestIntoAVolume",
                   [](FollowFixture& f) {
                       // The volume starts at y = 0.5, clear of the floor, so it causes no reports
                       // until the member arrives. Then the capsule and the trigger sphere each
                       // enter it and each pair reports to both objects, which makes the four
                       // expected reports with every text appearing twice.
                       f.Box("Volume", {3, 1.5f, 6}, {2, 2, 2}, true);
                       f.Step(5);
                       // Makes sure the body really sleeps before it is moved; otherwise the case
                       // would pass without testing that a move wakes it.
                       EXPECT_EQ(Solid(f.member)->BulletObject()->getActivationState(), ISLAND_SLEEPING);
                       f.member->GetTransform()->SetPosition({3, 0, 6});
                   },
                   {"Volume:TriggerEnter:Member", "Member:TriggerEnter:Volume", "Volume:TriggerEnter:Member",
                    "Member:TriggerEnter:Volume"}},
        FollowCase{
            "MovedBeforeACharacterSweep",
            [](FollowFixture& f) {
                // The sweep brings the solids up to date and leaves the triggers to the step.
                f.member->GetTransform()->SetPosition({4, 0, 2});
                auto* walker = f.Object("Walker", {0, 0, -10}, false)->AddComponent<CharacterController>();
                // The walker is far from the member and its path does not matter. The move is
                // there to run a sweep between the member's write and the step, and the member's
                // trigger must not count as updated because its capsule was.
                walker->Move({0.1f, 0, 0});
            }},
        FollowCase{"FirstColliderOfAnObjectRemoved",
                   [](FollowFixture& f) {
                       // The object's other collider, and the last body of the world, which takes
                       // the removed one's place, still follow.
                       Solid(f.member)->SetEnabled(false);
                       f.colliders.erase(std::find(f.colliders.begin(), f.colliders.end(), Solid(f.member)));
                       f.member->GetTransform()->SetPosition({5, 0, 5});
                       SceneObject::Find("Other")->GetTransform()->SetPosition({-5, 0, 5});
                   }},
        FollowCase{"ColliderAddedToAMovingObject",
                   [](FollowFixture& f) {
                       f.member->GetTransform()->SetPosition({4, 0, 0});
                       f.Step();
                       // The third collider joins an object that has already moved and must follow
                       // from the next move on. Removing the first one afterwards changes the
                       // object's set again, and the last move has to reach both that remain, the
                       // new sphere ending at (6, 2, 1).
                       auto* extra = f.member->AddComponent<SphereCollider>();
                       extra->SetCenter({0, 2, 0});
                       f.colliders.push_back(extra);
                       f.member->GetTransform()->SetPosition({5, 0, 0});
                       f.Step();
                       Solid(f.member)->SetEnabled(false);
                       f.colliders.erase(std::find(f.colliders.begin(), f.colliders.end(), Solid(f.member)));
                       f.member->GetTransform()->SetPosition({6, 0, 1});
                   }},
        FollowCase{"DisabledMovedAndEnabledAgain",
                   [](FollowFixture& f) {
                       Solid(f.member)->SetEnabled(false);
                       f.member->GetTransform()->SetPosition({6, 0, -3});
                       f.Step();
                       // Nothing moves after this, so the collider must come back at (6, 0, -3)
                       // from the transform alone and not where it was disabled. It stays in the
                       // list for that reason.
                       Solid(f.member)->SetEnabled(true);
                   }}),
    [](const ::testing::TestParamInfo<FollowCase>& testInfo) { return std::string(testInfo.param.name); });

} // namespace
