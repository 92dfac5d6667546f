/*
 * Answers overlap and ray queries against the current physics world. A query first brings moved
 * colliders up to date, then lets Bullet report into a collector, and finally sorts what was
 * collected, so the order does not depend on Bullet's. The overlap queries differ only in the
 * shape and pose they build and share Overlap for the rest; Raycast takes the front of
 * RaycastAll's list. The overlap probe is never added to the world and lives just for the call.
 */
#include "platform/physics/Physics.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

namespace {

// The layer is read from the scene object at the time of the query. A Bullet object without a body
// matches no mask, not even one with all bits set.
bool InMask(const btCollisionObject* o, LayerMask mask) {
    PhysicsBody* b = PhysicsWorld::BodyOf(o);
    return b != nullptr && mask.Contains(b->collider->GetSceneObject()->Layer());
}

// Collects every collider whose shape reaches the probe; one entry per collider.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    const btCollisionObject* probe = nullptr;
    std::vector<PhysicsBody*> found;

    // Replaces Bullet's group and mask filter, so the layer mask alone decides which colliders are
    // tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return InMask(static_cast<btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet gives overlap as a negative distance: a point at -0.02 or 0 counts, one at 0.01
        // does not.
        if (cp.getDistance() > 1e-4f) {
            return 0;
        }
        // The probe can be on either side of the contact.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (PhysicsBody* b = PhysicsWorld::BodyOf(other)) {
            found.push_back(b);
        }
        return 0;
    }
};

std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, LayerMask mask) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr) {
        return {};
    }
    world->SyncMoved();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector collector;
    collector.mask = mask;
    collector.probe = &probe;
    world->BulletWorld().contactTest(&probe, collector);
    auto& found = collector.found;
    // Bullet calls back once per contact point, so one body can be in the list many times. Sorting
    // puts its entries side by side for unique: serials 7, 3, 7 become 3, 7.
    std::sort(found.begin(), found.end(),
              [](PhysicsBody* a, PhysicsBody* b) { return a->serial < b->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (PhysicsBody* b : found) {
        out.push_back(b->collider);
    }
    return out;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    btVector3 from;
    btVector3 to;
    std::vector<std::pair<PhysicsBody*, RaycastHit>> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return InMask(static_cast<btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        PhysicsBody* b = PhysicsWorld::BodyOf(r.m_collisionObject);
        if (b == nullptr) {
            return m_closestHitFraction;
        }
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = b->collider;
        hit.point = BulletMath::ToGlm(from.lerp(to, r.m_hitFraction));
        hit.normal = BulletMath::ToGlm(normal.normalized());
        hit.distance = static_cast<float>(r.m_hitFraction) * (to - from).length();
        hits.emplace_back(b, hit);
        return m_closestHitFraction; // keep the full length: every hit is wanted
    }
};

} // namespace

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask) {
    // Written as a negated test so that NaN is turned away along with negative radii; zero passes
    // and is raised to MinExtent.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        return {};
    }
    btSphereShape sphere(std::max(radius, BulletMath::MinExtent));
    return Overlap(sphere, BulletMath::Pose(center, glm::quat(1, 0, 0, 0)), mask);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, LayerMask mask) {
    glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(BulletMath::MinExtent));
    btBoxShape box(BulletMath::ToBt(half));
    // A Bullet box keeps its margin inside its half extents, so a thin box needs a smaller one: a
    // least half extent of 0.05 gives 0.025, and from 0.08 up it is 0.04.
    box.setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return Overlap(box, BulletMath::Pose(center, glm::normalize(rotation)), mask);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask) {
    PhysicsWorld* world = PhysicsWorld::Current();
    float length = glm::length(direction);
    // The negated comparisons also catch NaN. An infinite maxDistance is let through and shortened
    // below.
    if (world == nullptr || !(length > 1e-6f) || !(maxDistance > 0) || !std::isfinite(length)) {
        return {};
    }
    // Bullet cannot take an endless ray; a long one is as good for any arena.
    float distance = std::min(maxDistance, 1e6f);
    world->SyncMoved();
    RayCollector collector;
    collector.mask = mask;
    collector.from = BulletMath::ToBt(origin);
    // Dividing by the length makes maxDistance count in world units: direction (0, 0, 2) with a
    // distance of 5 ends 5 away, not 10.
    collector.to = BulletMath::ToBt(origin + direction / length * distance);
    world->BulletWorld().rayTest(collector.from, collector.to, collector);
    auto& hits = collector.hits;
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first->serial < b.first->serial;
    });
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (auto& h : hits) {
        out.push_back(h.second);
    }
    return out;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      LayerMask mask) {
    // Gathers and sorts the full list even for one hit; the caller's hit is left untouched when
    // nothing is found.
    auto hits = RaycastAll(origin, direction, maxDistance, mask);
    if (hits.empty()) {
        return false;
    }
    hit = hits.front();
    return true;
}

} // namespace Platform
