/*
 * Checks the collision algorithms that ClosedFormCollisions puts into a Bullet dispatcher against
 * Bullet's own GJK and EPA answer for the same pair of shapes. The table-driven test builds both
 * shapes, asks General for the reference distance and normal, then runs the pair through a
 * Dispatch in both body orders and compares the deepest contact point. A second test makes sure
 * that a dynamic rigid body is given a different algorithm. The last two place colliders in a
 * whole PhysicsWorld and check the reports and contacts that come out of stepping it.
 */
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ClosedFormCollisions.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>
#include <memory>

using namespace Platform;
using Reports = std::vector<std::string>;

namespace {

enum class Shape { Capsule, Sphere, AuraSphere, Box, Blade, BeamBox, Floor };

// A horde enemy's capsule (r 0.45, 1.6 high) or trigger sphere (r 0.9) placed against
// one of the skills' or the level's volumes at the origin.
struct PairCase {
    const char* name;
    Shape lead;
    Shape other;
    btTransform leadPose;
    btTransform otherPose = btTransform::getIdentity();
    // Where the shortest way out is one of several equal ones, only its length is checked.
    bool oneWayOut = true;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// PairCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

btTransform At(btScalar x, btScalar y, btScalar z, const btQuaternion& q = btQuaternion::getIdentity()) {
    return btTransform(q, btVector3(x, y, z));
}
// A Bullet capsule's axis is its local y, so a quarter turn about z lays it along x.
const btQuaternion Lying(btVector3(0, 0, 1), SIMD_HALF_PI);
const btQuaternion Tilted(btVector3(1, 0, 1).normalized(), btScalar(0.6));
// The right factor applies first: 0.35 rad about x, then 0.5 about y. That leaves none of a box's
// face normals on a world axis, so a result computed in the box's frame and not turned back would
// show.
const btQuaternion Turned =
    btQuaternion(btVector3(0, 1, 0), btScalar(0.5)) * btQuaternion(btVector3(1, 0, 0), btScalar(0.35));
// Along (0, 1, -1), across the box's edge where its +y and +z faces meet.
const btQuaternion AcrossEdge(btVector3(1, 0, 0), -SIMD_PI / 4);

// Bullet's sizes are not the full ones. A capsule's height is the distance between its cap
// centres, so 0.7 plus two radii of 0.45 gives the 1.6 of an enemy; a box takes half extents, so
// the blade is 2.1 by 0.8 by 0.6, as in the world test below.
std::unique_ptr<btConvexShape> ShapeOf(Shape shape) {
    switch (shape) {
    case Shape::Capsule:
        return std::make_unique<btCapsuleShape>(btScalar(0.45), btScalar(0.7));
    case Shape::Sphere:
        return std::make_unique<btSphereShape>(btScalar(0.9));
    case Shape::AuraSphere:
        return std::make_unique<btSphereShape>(btScalar(2.75));
    case Shape::Box:
        return std::make_unique<btBoxShape>(btVector3(1, 1, 1));
    case Shape::Blade:
        return std::make_unique<btBoxShape>(btVector3(1.05f, 0.4f, 0.3f));
    case Shape::BeamBox:
        return std::make_unique<btBoxShape>(btVector3(4.5, 1.5, 7));
    case Shape::Floor:
        return std::make_unique<btBoxShape>(btVector3(50, 0.5, 50));
    }
    return nullptr;
}

// Bullet's general answer for the pair.
btPointCollector General(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                         const btTransform& poseB) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&a, &b, &simplex, &epa);
    // The input's default maximum distance is practically unbounded, so pairs that are well apart
    // get a measured distance too. The test needs it to decide whether a contact is due at all.
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    return out;
}

// A standalone collision world's dispatcher with the closed forms in it.
struct Dispatch {
    // The order of these members matters: the dispatcher is built from the configuration, the
    // closed forms from both, and the algorithm's deleter holds the dispatcher's address.
    // Destruction runs backwards, so the last algorithm is given back while its dispatcher still
    // exists.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    ClosedFormCollisions closedForms{dispatcher, configuration};

    btCollisionObject Object(btCollisionShape& shape, const btTransform& pose) {
        btCollisionObject o;
        o.setCollisionShape(&shape);
        o.setWorldTransform(pose);
        // Marks the body as moved from outside and not by the simulation, which is the kind of
        // body the closed forms are expected to take. The dispatch test further down uses a
        // dynamic rigid body for the opposite case.
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        return o;
    }

    // The deepest point the dispatcher's algorithm finds for body 0 and body 1, if any.
    const btManifoldPoint* Contact(btCollisionObject& body0, btCollisionObject& body1,
                                   btCollisionAlgorithm** algorithmOut = nullptr) {
        // The wrappers are what Bullet's dispatcher works on: no parent, the body's own shape and
        // pose, and -1 for part and index because the shape is not a piece of a compound or mesh.
        btCollisionObjectWrapper w0(nullptr, body0.getCollisionShape(), &body0, body0.getWorldTransform(), -1,
                                    -1);
        btCollisionObjectWrapper w1(nullptr, body1.getCollisionShape(), &body1, body1.getWorldTransform(), -1,
                                    -1);
        // Replaces the algorithm of the previous call. The point returned below lies in a manifold
        // that this algorithm reports, so a caller must be done with it before calling Contact
        // again.
        algorithm.reset(dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS));
        if (algorithmOut != nullptr) {
            *algorithmOut = algorithm.get();
        }
        btManifoldResult result(&w0, &w1);
        algorithm->processCollision(&w0, &w1, btDispatcherInfo(), &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        const btManifoldPoint* deepest = nullptr;
        for (int i = 0; i < manifolds.size(); ++i) {
            // The manifold has to keep the caller's order, even when the algorithm handles the two
            // shapes the other way round inside. The normal's direction and the A and B points are
            // read relative to that order.
            EXPECT_EQ(manifolds[i]->getBody0(), &body0);
            for (int p = 0; p < manifolds[i]->getNumContacts(); ++p) {
                const btManifoldPoint& cp = manifolds[i]->getContactPoint(p);
                // Overlap counts as negative distance, so the smallest value is the deepest point:
                // -0.03 wins over 0.01.
                if (deepest == nullptr || cp.getDistance() < deepest->getDistance()) {
                    deepest = &cp;
                }
            }
        }
        return deepest;
    }

    // The dispatcher hands out raw memory in which the algorithm is constructed, so a plain delete
    // would be wrong. The destructor is run by hand first, then the memory goes back to the
    // dispatcher it came from.
    struct Release {
        btCollisionDispatcher* dispatcher;
        void operator()(btCollisionAlgorithm* a) const {
            a->~btCollisionAlgorithm();
            dispatcher->freeCollisionAlgorithm(a);
        }
    };
    std::unique_ptr<btCollisionAlgorithm, Release> algorithm{nullptr, Release{&dispatcher}};
};

class ClosedFormContact : public ::testing::TestWithParam<PairCase> {};

TEST_P(ClosedFormContact, AgreesWithBulletsGeneralPathInBothOrders) {
    const PairCase& c = GetParam();
    std::unique_ptr<btConvexShape> lead = ShapeOf(c.lead);
    std::unique_ptr<btConvexShape> other = ShapeOf(c.other);
    btPointCollector expected = General(*lead, c.leadPose, *other, c.otherPose);
    ASSERT_TRUE(expected.m_hasResult);
    // EPA stands polytopes in for the round shapes, and falls short of a deep overlap by
    // a fraction of a percent.
    btScalar tolerance =
        expected.m_distance < 0 ? btScalar(1e-3) - expected.m_distance * btScalar(5e-3) : btScalar(2e-4);

    Dispatch dispatch;
    // A collision object stores a bare pointer to its shape, so both shapes must outlive the
    // bodies and are declared before them.
    btCollisionObject a = dispatch.Object(*lead, c.leadPose);
    btCollisionObject b = dispatch.Object(*other, c.otherPose);
    for (bool leadFirst : {true, false}) {
        SCOPED_TRACE(leadFirst ? "as given" : "swapped");
        btCollisionAlgorithm* algorithm = nullptr;
        const btManifoldPoint* got =
            leadFirst ? dispatch.Contact(a, b, &algorithm) : dispatch.Contact(b, a, &algorithm);
        // Agreement in numbers alone would prove little if the dispatcher had quietly picked one
        // of Bullet's algorithms, so the type is checked in both orders.
        EXPECT_NE(dynamic_cast<ClosedFormAlgorithm*>(algorithm), nullptr);
        // Bullet keeps contact points up to its breaking threshold, 0.02 by default, so a small
        // gap still needs a point. SphereJustClearOfCap leaves 1.7005 - 0.8 - 0.9 = 0.0005 and
        // must report one; HoveringOverFloor leaves 0.9 - 0.8 = 0.1 and must not.
        if (expected.m_distance > gContactBreakingThreshold + tolerance) {
            // The message is evaluated only when the expectation fails, which is when got is not
            // null, so reading its distance here is fine.
            EXPECT_EQ(got, nullptr) << "distance " << got->getDistance();
            continue;
        }
        ASSERT_NE(got, nullptr) << "Bullet finds " << expected.m_distance;
        EXPECT_NEAR(got->getDistance(), expected.m_distance, tolerance);
        EXPECT_NEAR(got->m_normalWorldOnB.length(), 1, 1e-5);
        // The normal points from body 1 towards body 0.
        btVector3 towardsLead = leadFirst ? got->m_normalWorldOnB : -got->m_normalWorldOnB;
        if (c.oneWayOut) {
            // A cosine of 0.995 allows just under 6 degrees between the two normals, leaving room
            // for EPA's polytope on round shapes.
            EXPECT_GT(towardsLead.dot(expected.m_normalOnBInWorld), 0.995)
                << "got " << towardsLead.x() << " " << towardsLead.y() << " " << towardsLead.z();
        }
        // Body 0's point is body 1's moved along the normal by the distance.
        btVector3 onA = got->getPositionWorldOnB() + got->m_normalWorldOnB * got->getDistance();
        EXPECT_LT((onA - got->getPositionWorldOnA()).length(), 1e-4);
    }
}

// The poses are picked for the branches they reach. CuttingBoxEdge has the capsule's axis inside
// the box, and the way out over the edge (0.14 + 0.45 = 0.59) is shorter than straight up through
// the top face (about 0.80), so testing face normals alone would give the wrong depth.
// ThroughBladeCentre can leave through +z or -z at the same depth, 0.3 + 0.45 = 0.75, so its
// direction is not compared.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ClosedFormContact,
    ::testing::Values(
        PairCase{"SphereApart", Shape::Capsule, Shape::Sphere, At(2, 0.3f, 0.4f)},
        PairCase{"SphereTouchingSide", Shape::Capsule, Shape::Sphere, At(1.35f, 0, 0)},
        PairCase{"SphereJustClearOfCap", Shape::Capsule, Shape::Sphere, At(0, -1.7005f, 0)},
        PairCase{"SphereOverlappingCap", Shape::Capsule, Shape::Sphere, At(0.2f, 1.3f, -0.1f)},
        PairCase{"SphereCentreOnAxis", Shape::Capsule, Shape::Sphere, At(0, 0.2f, 0),
                 btTransform::getIdentity(), false},
        PairCase{"CentresCoinciding", Shape::Capsule, Shape::Sphere, At(0, 0, 0), btTransform::getIdentity(),
                 false},
        PairCase{"TiltedIntoSphere", Shape::Capsule, Shape::Sphere, At(0.5f, 0.9f, 0.3f, Tilted)},
        PairCase{"InsideAura", Shape::Capsule, Shape::AuraSphere, At(1.2f, 0.3f, -0.8f, Tilted)},
        PairCase{"LyingAcrossAuraRim", Shape::Capsule, Shape::AuraSphere, At(0.4f, 0, 2.9f, Lying)},
        PairCase{"BoxApart", Shape::Capsule, Shape::Box, At(2.5f, 0.4f, 0.2f)},
        PairCase{"BoxNearCorner", Shape::Capsule, Shape::Box, At(1.3f, 1.9f, 1.3f)},
        PairCase{"BoxTouchingFace", Shape::Capsule, Shape::Box, At(1.4495f, 0.2f, 0)},
        PairCase{"BoxOverlappingFace", Shape::Capsule, Shape::Box, At(1.3f, -0.4f, 0.5f)},
        PairCase{"BoxCapOnTop", Shape::Capsule, Shape::Box, At(0.3f, 1.7f, -0.2f)},
        PairCase{"BoxDeepInside", Shape::Capsule, Shape::Box, At(0.1f, 0.2f, 0.6f)},
        PairCase{"BoxCentresCoinciding", Shape::Capsule, Shape::Box, At(0, 0, 0), btTransform::getIdentity(),
                 false},
        PairCase{"AcrossBoxEdge", Shape::Capsule, Shape::Box, At(0, 1.3f, 1.3f, AcrossEdge)},
        PairCase{"CuttingBoxEdge", Shape::Capsule, Shape::Box, At(0.2f, 0.9f, 0.9f, AcrossEdge)},
        PairCase{"CuttingRotatedBoxEdge", Shape::Capsule, Shape::Box, At(0.2f, 0.9f, 0.9f, AcrossEdge),
                 At(0, 0, 0, Turned)},
        PairCase{"RotatedBoxApart", Shape::Capsule, Shape::Box, At(1.9f, 0.5f, 1), At(0, 0, 0, Turned)},
        PairCase{"RotatedBoxOverlapping", Shape::Capsule, Shape::Box, At(1.1f, 0.6f, 0.9f, Tilted),
                 At(0, 0, 0, Turned)},
        PairCase{"RotatedBoxInside", Shape::Capsule, Shape::Box, At(0.2f, -0.1f, 0.1f, Lying),
                 At(0.1f, 0, 0, Turned)},
        PairCase{"ThroughBladeCentre", Shape::Capsule, Shape::Blade, At(0, 0, 0), btTransform::getIdentity(),
                 false},
        PairCase{"BladeCuttingCap", Shape::Capsule, Shape::Blade, At(0.5f, -0.9f, 0.2f), At(0, 0, 0, Turned)},
        PairCase{"TriggerThroughBlade", Shape::Sphere, Shape::Blade, At(0.6f, 0.1f, -0.2f),
                 At(0, 0, 0, Turned)},
        PairCase{"InsideBeam", Shape::Capsule, Shape::BeamBox, At(2, 0.3f, -4)},
        PairCase{"PokingOutOfBeam", Shape::Capsule, Shape::BeamBox, At(4.2f, 1.6f, 6.5f, Tilted)},
        PairCase{"StandingOnFloor", Shape::Capsule, Shape::Floor, At(3, 0.8f, -2), At(0, -0.5f, 0)},
        PairCase{"LyingOnFloor", Shape::Capsule, Shape::Floor, At(3, 0.44f, -2, Lying), At(0, -0.5f, 0)},
        PairCase{"TriggerApartFromBox", Shape::Sphere, Shape::Box, At(1.5f, 1.5f, 1.2f)},
        PairCase{"TriggerTouchingBoxFace", Shape::Sphere, Shape::Box, At(0.3f, -1.8995f, 0.1f)},
        PairCase{"TriggerOverlappingBoxCorner", Shape::Sphere, Shape::Box, At(1.4f, 1.5f, 1.3f)},
        PairCase{"TriggerCentreInBox", Shape::Sphere, Shape::Box, At(0.2f, 0.7f, -0.3f)},
        PairCase{"TriggerAtBoxCentre", Shape::Sphere, Shape::Box, At(0, 0, 0), btTransform::getIdentity(),
                 false},
        PairCase{"TriggerInRotatedBox", Shape::Sphere, Shape::Box, At(0.3f, 0.2f, 0.6f),
                 At(0.1f, 0, 0, Turned)},
        PairCase{"TriggerInsideBeam", Shape::Sphere, Shape::BeamBox, At(-3, 0.9f, 2)},
        PairCase{"TriggerOnFloor", Shape::Sphere, Shape::Floor, At(3, 0.8f, -2), At(0, -0.5f, 0)},
        PairCase{"HoveringOverFloor", Shape::Capsule, Shape::Floor, At(3, 0.9f, -2), At(0, -0.5f, 0)}),
    [](const ::testing::TestParamInfo<PairCase>& param) { return std::string(param.param.name); });

// Ragdoll limbs rest on the floor through Bullet's persistent points.
TEST(ClosedFormDispatch, BodiesTheSimulationMovesKeepTheGeneralPath) {
    for (Shape limbShape : {Shape::Capsule, Shape::Sphere}) {
        Dispatch dispatch;
        std::unique_ptr<btConvexShape> shape = ShapeOf(limbShape);
        std::unique_ptr<btConvexShape> floor = ShapeOf(Shape::Floor);
        // A mass of 1 makes the body dynamic, unlike the kinematic objects that Dispatch::Object
        // builds. It has no motion state, so its pose is set directly below.
        btRigidBody limb(
            btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shape.get(), btVector3(1, 1, 1)));
        // At 0.4 above the floor's top both limbs overlap it, the lying capsule by 0.05 and the
        // sphere by 0.5, so a contact is due whichever algorithm runs.
        limb.setWorldTransform(At(0, 0.4f, 0, Lying));
        btCollisionObject ground = dispatch.Object(*floor, At(0, -0.5f, 0));
        btCollisionAlgorithm* algorithm = nullptr;
        const btManifoldPoint* got = dispatch.Contact(limb, ground, &algorithm);
        EXPECT_EQ(dynamic_cast<ClosedFormAlgorithm*>(algorithm), nullptr);
        EXPECT_NE(got, nullptr);
    }
}

using namespace std::string_literals;

class ClosedFormWorld : public PhysicsTest {
protected:
    // The height given to the collider includes the caps, so an enemy with its centre at y = 0.8
    // just reaches down to y = 0.
    CapsuleCollider* Capsule(const std::string& name, glm::vec3 position, bool trigger) {
        auto* c = Object(name, position)->AddComponent<CapsuleCollider>();
        c->SetRadius(0.45f);
        c->SetHeight(1.6f);
        c->SetIsTrigger(trigger);
        return c;
    }
};

TEST_F(ClosedFormWorld, CapsuleWalkingThroughBladeAndAuraHearsEnterAndExit) {
    Box("Blade", {0, 0.8f, 0}, {2.1f, 0.8f, 0.6f}, true);
    Sphere("Aura", {0, 0.8f, 6}, 2.75f, true);
    CapsuleCollider* enemy = Capsule("Enemy", {0, 0.8f, -3}, false);
    // The walk goes from z = -3 to 12 in steps of 0.5. The blade is met while |z| is under 0.3 +
    // 0.45 = 0.75, so at -0.5, 0 and 0.5, and the aura within 2.75 + 0.45 = 3.2 of z = 6, so from
    // 3 to 9. The steps between 1 and 2.5 touch neither, which fixes the order of the reports: out
    // of the blade before into the aura.
    for (int i = 0; i <= 30; ++i) {
        enemy->GetTransform()->SetPosition({0, 0.8f, -3.0f + i * 0.5f});
        Step();
    }
    EXPECT_EQ(Take(),
              (Reports{"Blade:TriggerEnter:Enemy", "Enemy:TriggerEnter:Blade", "Blade:TriggerExit:Enemy",
                       "Enemy:TriggerExit:Blade", "Aura:TriggerEnter:Enemy", "Enemy:TriggerEnter:Aura",
                       "Aura:TriggerExit:Enemy", "Enemy:TriggerExit:Aura"}));
}

TEST_F(ClosedFormWorld, CapsuleStandingOnTheFloorTouchesItFromAbove) {
    Box("Floor", {0, -0.5f, 0}, {100, 1, 100});
    Capsule("Enemy", {2, 0.8f, 1}, false);
    Step();
    ASSERT_EQ(world->ContactCount(), 1u);
    ContactPair pair = world->Contacts()[0];
    // Normals run from b towards a; the floor came first.
    EXPECT_EQ(pair.a->GetSceneObject()->Name(), "Floor"s);
    // The enemy is b and stands above a, so the normal towards the floor points down.
    EXPECT_NEAR(pair.normal.y, -1, 1e-4);
    EXPECT_NEAR(pair.point.y, 0, 1e-3);
    EXPECT_EQ(Take(), (Reports{"Floor:CollisionEnter:Enemy", "Enemy:CollisionEnter:Floor"}));
}

} // namespace
