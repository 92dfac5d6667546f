#include "platform/physics/CharacterController.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Fields.h"

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <vector>

namespace Platform {

namespace {

bool BlocksController(const btCollisionObject* o, const btCollisionObject* self) {
    if (o == self || o == nullptr) {
        return false;
    }
    Collider* c = PhysicsWorld::ColliderOf(o);
    return c != nullptr && !c->IsTrigger();
}

// The first solid surface the capsule meets that faces against the motion; surfaces
// it is sliding along or leaving are not obstacles.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 motion;
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s)
        : ClosestConvexResultCallback(from, to), self(s), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BlocksController(static_cast<btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= 0) {
            return 1;
        }
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    int count = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BlocksController(static_cast<btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= 1e-4f) {
            return 0;
        }
        // The normal points from the second object towards the first.
        btVector3 n = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push += n * depth;
        ++count;
        return 0;
    }
};

} // namespace

void CharacterController::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CharacterController::Reflect(Fields& f) {
    f.Property<&CharacterController::_center, &Collider::SetCenter>("center", *this);
    f.Property<&CharacterController::_radius, &CharacterController::SetRadius>("radius", *this);
    f.Property<&CharacterController::_height, &CharacterController::SetHeight>("height", *this);
    f("skinWidth", _skinWidth);
    f("slopeLimit", _slopeLimit);
}

std::unique_ptr<btCollisionShape> CharacterController::CreateShape(const glm::vec3& scale) const {
    return CapsuleCollider::MakeCapsule(_radius, _height, CapsuleDirection::Y, scale);
}

glm::vec3 CharacterController::Depenetrate(const btCollisionShape& shape, const glm::vec3& position) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    glm::vec3 p = position;
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(BulletMath::Pose(p, glm::quat(1, 0, 0, 0)));
        PenetrationCallback cb;
        cb.probe = &probe;
        cb.self = BulletObject();
        world->BulletWorld().contactTest(&probe, cb);
        if (cb.count == 0) {
            break;
        }
        p += BulletMath::ToGlm(cb.push / static_cast<float>(cb.count)) * 1.01f;
    }
    return p;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    Transform* t = GetTransform();
    PhysicsWorld* world = PhysicsWorld::Current();
    _flags = CollisionFlags::None;
    if (!IsActiveAndEnabled() || world == nullptr || !std::isfinite(motion.x + motion.y + motion.z)) {
        if (IsActiveAndEnabled() && std::isfinite(motion.x + motion.y + motion.z)) {
            t->SetPosition(t->Position() + motion); // nothing to collide with
        }
        _velocity = glm::vec3(0);
        return _flags;
    }
    world->SyncTransforms();
    std::unique_ptr<btCollisionShape> shape = CreateShape(t->LossyScale());
    auto* convex = static_cast<btConvexShape*>(shape.get());
    glm::vec3 offset = t->TransformPoint(_center) - t->Position();
    glm::vec3 start = t->Position() + offset;
    glm::vec3 p = Depenetrate(*shape, start);
    float groundCos = std::cos(glm::radians(std::clamp(_slopeLimit, 0.0f, 90.0f)));

    glm::vec3 remaining = motion;
    std::vector<glm::vec3> planes;
    for (int iteration = 0; iteration < 5; ++iteration) {
        float length = glm::length(remaining);
        if (length < 1e-6f) {
            break;
        }
        btTransform from = BulletMath::Pose(p, glm::quat(1, 0, 0, 0));
        btTransform to = BulletMath::Pose(p + remaining, glm::quat(1, 0, 0, 0));
        SweepCallback cb(from.getOrigin(), to.getOrigin(), BulletObject());
        world->BulletWorld().convexSweepTest(convex, from, to, cb);
        if (!cb.hasHit()) {
            p += remaining;
            break;
        }
        glm::vec3 n = glm::normalize(BulletMath::ToGlm(cb.m_hitNormalWorld));
        // Stop short by the skin so the next sweep starts clear of the surface.
        float travel = std::max(0.0f, cb.m_closestHitFraction * length - _skinWidth);
        p += remaining / length * travel;
        _flags = _flags | (n.y >= groundCos    ? CollisionFlags::Below
                           : n.y <= -groundCos ? CollisionFlags::Above
                                               : CollisionFlags::Sides);
        glm::vec3 left = remaining * (1.0f - travel / length);
        // Slide: keep only the part of the motion along the surface; in a crease of two
        // surfaces, along the crease.
        left -= n * glm::dot(left, n);
        for (const glm::vec3& other : planes) {
            if (glm::dot(left, other) < 0) {
                glm::vec3 crease = glm::cross(other, n);
                float cl = glm::length(crease);
                left = cl > 1e-4f ? crease / cl * glm::dot(left, crease / cl) : glm::vec3(0);
            }
        }
        planes.push_back(n);
        remaining = left;
    }
    glm::vec3 moved = p - start;
    float dt = Time::DeltaTime();
    _velocity = dt > 0 ? moved / dt : glm::vec3(0);
    t->SetPosition(p - offset);
    return _flags;
}

} // namespace Platform
