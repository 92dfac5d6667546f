/*
 * Checks that a JSON value read through a component's field list changes the live Bullet object as
 * well as the component. Each case adds a component, steps the world, measures the body, reads the
 * new value, steps again and measures once more. The measuring functions look directly at Bullet's
 * shape or collision flags, so a setter that updated only its own member would fail. A value of
 * the wrong type must throw and leave both sides unchanged.
 */
#include "PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/FieldList.h"
#include "platform/reflect/ReadContext.h"

#include <btBulletDynamicsCommon.h>
#include <functional>
#include <nlohmann/json.hpp>

using namespace Platform;

namespace {

// Reading needs a context, but the fields used here are plain numbers, vectors and flags, so
// references are dropped and assets come back null.
class NoReferences : public ReadContext {
public:
    void DeferReference(const std::string&, std::function<bool(SceneObject*)>) override {}
    std::shared_ptr<Asset> LoadAsset(std::type_index, const std::string&) override { return nullptr; }
};

void ReadField(Component& c, const char* field, const nlohmann::json& value) {
    FieldList fields = FieldList::Of(c);
    const FieldList::Entry* e = fields.Find(field);
    // ASSERT leaves only this function, not the calling test. An error thrown by Read below does
    // pass through to the caller.
    ASSERT_NE(e, nullptr) << field;
    NoReferences context;
    e->Read(value, context);
}

btCollisionObject* Body(Collider& c) {
    btCollisionObject* o = c.BulletObject();
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(o, nullptr) << "the collider is not in the world";
    return o;
}

// The cast is unchecked, here and in the box and capsule versions: pass only a collider of the
// matching kind.
float SphereRadius(Collider& c) {
    return static_cast<const btSphereShape*>(Body(c)->getCollisionShape())->getRadius();
}
float BoxHalfX(Collider& c) {
    // Half extents including the margin, so a size of 4 along x measures as 2.
    return static_cast<const btBoxShape*>(Body(c)->getCollisionShape())->getHalfExtentsWithMargin().x();
}
float CapsuleRadius(Collider& c) {
    return static_cast<const btCapsuleShape*>(Body(c)->getCollisionShape())->getRadius();
}
// Flags are given as 1 or 0 so that they fit the same float measure as the sizes.
float TriggerFlag(Collider& c) {
    return (Body(c)->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0 ? 1.0f : 0.0f;
}
float Kinematic(Collider& c) {
    return (Body(c)->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0 ? 1.0f : 0.0f;
}

struct LiveCase {
    const char* name;
    std::function<Component*(SceneObject&)> add; // the component whose field is read
    const char* field;
    nlohmann::json value;
    // Always given the object's collider, even when the field belongs to another component.
    std::function<float(Collider&)> measure;
    float before;
    float after;
};

class ColliderFieldsTest : public PhysicsTest {};

// A value that content or a tool sets on a collider already in the world reaches the
// shape and flags Bullet simulates, not only the member.
TEST_F(ColliderFieldsTest, AValueReadIntoALiveColliderReachesItsBody) {
    auto sphere = [](SceneObject& o) -> Component* {
        auto* c = o.AddComponent<SphereCollider>();
        c->SetRadius(1);
        return c;
    };
    auto box = [](SceneObject& o) -> Component* {
        auto* c = o.AddComponent<BoxCollider>();
        c->SetSize(glm::vec3(2));
        return c;
    };
    auto capsule = [](SceneObject& o) -> Component* {
        auto* c = o.AddComponent<CapsuleCollider>();
        c->SetRadius(0.5f);
        c->SetHeight(3);
        return c;
    };
    // Returns the Rigidbody, since isKinematic is its field; the sphere is there to give the body
    // a shape to measure.
    auto kinematicBody = [](SceneObject& o) -> Component* {
        o.AddComponent<SphereCollider>()->SetRadius(1);
        auto* rb = o.AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    };
    // The before values must match what each add function sets: the box starts at size 2, so its
    // half extent is 1, and becomes 2 when x grows to 4.
    const LiveCase cases[] = {
        {"sphere radius", sphere, "radius", 2.5, SphereRadius, 1, 2.5f},
        {"box size", box, "size", {4, 2, 2}, BoxHalfX, 1, 2},
        {"capsule radius", capsule, "radius", 0.75, CapsuleRadius, 0.5f, 0.75f},
        {"trigger flag", sphere, "isTrigger", true, TriggerFlag, 0, 1},
        {"rigid body made kinematic", kinematicBody, "isKinematic", true, Kinematic, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = Object(c.name, glm::vec3(0), false);
        Component* component = c.add(*o);
        Step();
        // Looked up on the object because the added component may be the Rigidbody.
        auto* collider = o->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FLOAT_EQ(c.measure(*collider), c.before);

        ReadField(*component, c.field, c.value);
        Step();
        EXPECT_FLOAT_EQ(c.measure(*collider), c.after);
        // All cases use the origin, so each object is destroyed and the world stepped before the
        // next is made.
        SceneObject::Destroy(o);
        Step();
    }
}

// A bad value is refused before it reaches the setter: the body keeps its shape.
TEST_F(ColliderFieldsTest, ARefusedValueLeavesTheLiveShapeAsItWas) {
    auto* c = Object("ball", glm::vec3(0), false)->AddComponent<SphereCollider>();
    c->SetRadius(1);
    Step();
    EXPECT_THROW(ReadField(*c, "radius", "big"), FieldError);
    // A step gives any wrongly accepted value the chance to reach Bullet before the member and the
    // shape are both compared.
    Step();
    EXPECT_FLOAT_EQ(c->Radius(), 1);
    EXPECT_FLOAT_EQ(SphereRadius(*c), 1);
}

} // namespace
