#include "platform/physics/CharacterController.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterGrid.h"
#include "platform/physics/CharacterSweep.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Fields.h"

#include <array>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

namespace Platform {

namespace {

// Sweeps a move takes at most: the first touch and up to four slides after it.
constexpr int MaxSlides = 5;
// Room around a move for the solids a push out of an overlap may bring into reach.
constexpr float SweepSlack = 0.1f;
// Solids this much beyond a move's length still count as within reach of it.
constexpr float TouchReach = 1e-3f;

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
    _sweepShape.reset();
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    _height = height;
    _sweepShape.reset();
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

float CharacterController::GroundCos() {
    // The limit is authored content, read straight into its field, so the cosine follows it here.
    if (_slopeLimit != _groundCosLimit) {
        _groundCos = std::cos(glm::radians(std::clamp(_slopeLimit, 0.0f, 90.0f)));
        _groundCosLimit = _slopeLimit;
    }
    return _groundCos;
}

const btCollisionShape& CharacterController::SweepShape() {
    glm::vec3 scale = GetTransform()->LossyScale();
    if (!_sweepShape || scale != _sweepScale) {
        _sweepShape = CreateShape(scale);
        _sweepScale = scale;
    }
    return *_sweepShape;
}

template <typename Sweep>
glm::vec3 CharacterController::Slide(glm::vec3 p, const glm::vec3& motion, Sweep&& sweep) {
    float groundCos = GroundCos();
    glm::vec3 remaining = motion;
    std::array<glm::vec3, MaxSlides> planes;
    int planeCount = 0;
    for (int iteration = 0; iteration < MaxSlides; ++iteration) {
        float length = glm::length(remaining);
        if (length < 1e-6f) {
            break;
        }
        SweepHit hit = sweep(p, remaining);
        if (!hit.hit) {
            p += remaining;
            break;
        }
        glm::vec3 n = glm::normalize(hit.normal);
        // Stop short by the skin so the next sweep starts clear of the surface.
        float travel = std::max(0.0f, hit.fraction * length - _skinWidth);
        p += remaining / length * travel;
        _flags = _flags | (n.y >= groundCos    ? CollisionFlags::Below
                           : n.y <= -groundCos ? CollisionFlags::Above
                                               : CollisionFlags::Sides);
        glm::vec3 left = remaining * (1.0f - travel / length);
        // Slide: keep only the part of the motion along the surface; in a crease of two
        // surfaces, along the crease.
        left -= n * glm::dot(left, n);
        for (int i = 0; i < planeCount; ++i) {
            const glm::vec3& other = planes[static_cast<size_t>(i)];
            if (glm::dot(left, other) < 0) {
                glm::vec3 crease = glm::cross(other, n);
                float cl = glm::length(crease);
                left = cl > 1e-4f ? crease / cl * glm::dot(left, crease / cl) : glm::vec3(0);
            }
        }
        planes[static_cast<size_t>(planeCount++)] = n;
        remaining = left;
    }
    return p;
}

glm::vec3 CharacterController::MoveInClosedForm(CharacterSweep& sweep, const glm::vec3& start,
                                                const glm::vec3& motion) {
    glm::vec3 p = sweep.Settle(start, glm::length(motion) + TouchReach);
    return Slide(p, motion, [&sweep](const glm::vec3& from, const glm::vec3& along) {
        CharacterSweep::Hit h;
        SweepHit hit;
        hit.hit = sweep.Sweep(from, along, h);
        hit.fraction = h.fraction;
        hit.normal = h.normal;
        return hit;
    });
}

glm::vec3 CharacterController::MoveWithBullet(const glm::vec3& start, const glm::vec3& motion) {
    // Characters moved since the last sync are current in the grid but not yet in Bullet.
    PhysicsWorld::Current()->SyncMoved();
    const btCollisionShape& shape = SweepShape();
    auto* convex = static_cast<const btConvexShape*>(&shape);
    glm::vec3 p = Depenetrate(shape, start);
    btCollisionWorld& world = PhysicsWorld::Current()->BulletWorld();
    return Slide(p, motion, [&](const glm::vec3& from, const glm::vec3& along) {
        btTransform a = BulletMath::Pose(from, glm::quat(1, 0, 0, 0));
        btTransform b = BulletMath::Pose(from + along, glm::quat(1, 0, 0, 0));
        SweepCallback cb(a.getOrigin(), b.getOrigin(), BulletObject());
        world.convexSweepTest(convex, a, b, cb);
        SweepHit hit;
        hit.hit = cb.hasHit();
        hit.fraction = cb.m_closestHitFraction;
        hit.normal = BulletMath::ToGlm(cb.m_hitNormalWorld);
        return hit;
    });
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
    world->SyncForSweep();
    glm::vec3 offset = t->TransformPoint(_center) - t->Position();
    glm::vec3 start = t->Position() + offset;

    // Upright capsules, spheres and boxes turned about the vertical have closed forms,
    // which thousands of characters can afford every frame; anything else near the move
    // sends the whole move through Bullet's general sweeps.
    auto* capsule = static_cast<const btCapsuleShape*>(&SweepShape());
    float radius = capsule->getRadius();
    float halfSegment = capsule->getHalfHeight();
    // A move and its slides never end farther from the start than the motion's length.
    float reach = glm::length(motion) + radius + SweepSlack;
    glm::vec3 box(reach, reach + halfSegment, reach);
    CharacterSweep& sweep = world->Sweeper();
    sweep.SetCapsule(radius, halfSegment);
    PhysicsBody* self = PhysicsWorld::BodyOf(BulletObject());
    glm::vec3 p = sweep.Gather(*world, BulletObject(), self != nullptr ? self->gridId : CharacterGrid::None,
                               start - box, start + box)
                      ? MoveInClosedForm(sweep, start, motion)
                      : MoveWithBullet(start, motion);

    glm::vec3 moved = p - start;
    float dt = Time::DeltaTime();
    _velocity = dt > 0 ? moved / dt : glm::vec3(0);
    uint64_t latestBefore = Transform::LatestVersion();
    t->SetPosition(p - offset);
    world->CharacterMoved(*this, latestBefore, p);
    return _flags;
}

} // namespace Platform
