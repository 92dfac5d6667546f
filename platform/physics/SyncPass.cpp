#include "platform/physics/SyncPass.h"

#include "platform/core/Transform.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/LayeredBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <glm/mat4x4.hpp>

namespace Platform {

namespace {

bool ScaleMoved(const glm::vec3& now, const glm::vec3& built) {
    return glm::any(glm::greaterThan(glm::abs(now - built), glm::vec3(1e-5f)));
}

// An object's world pose, read once for all the bodies on it.
struct ObjectPose {
    glm::mat4 localToWorld; // a copy: the transform hands its matrix out by value
    btMatrix3x3 basis;
    glm::vec3 scale;
    uint64_t version;
};

// Places one moved body; what must wait for the serial pass is returned in `work`.
void Follow(SyncSlot& s, const ObjectPose& pose, uint64_t step, LayeredBroadphase& broadphase,
            SyncWork& work) {
    s.syncedVersion = pose.version;
    s.movedStep = step;
    if (ScaleMoved(pose.scale, s.scale)) {
        work.what = SyncWork::Rebuild;
        return;
    }
    btCollisionObject* obj = s.object;
    btTransform placed(pose.basis, BulletMath::ToBt(glm::vec3(pose.localToWorld * glm::vec4(s.center, 1))));
    obj->setWorldTransform(placed);
    if (!s.rigid) {
        // Only the simulation reads the interpolated pose, and it never moves a plain
        // collider. Bullet changes the state of none but those it boxes itself (switching
        // one off whose box grew too large), so the rest are woken only from rest.
        if (s.resting || s.box == PhysicsBody::Box::Bullet) {
            obj->forceActivationState(ACTIVE_TAG);
            s.resting = false;
        }
    } else {
        obj->setInterpolationWorldTransform(placed);
        if (s.dynamic) {
            obj->activate(true);
        }
    }
    if (s.character) {
        work.what |= SyncWork::Character;
    }
    // The capsules and spheres a horde is made of are boxed as Bullet boxes them, without
    // its two virtual calls; the rest, and bodies the simulation moves, go through Bullet.
    if (s.box == PhysicsBody::Box::Bullet || (s.rigid && s.dynamic)) {
        work.what |= SyncWork::BulletBox;
        return;
    }
    const btVector3& origin = obj->getWorldTransform().getOrigin();
    btVector3 extent = BulletMath::ToBt(s.boxHalf);
    if (s.box != PhysicsBody::Box::Sphere) {
        btMatrix3x3 turned = pose.basis.absolute();
        extent = extent.dot3(turned[0], turned[1], turned[2]);
    }
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 min = origin - extent - threshold;
    btVector3 max = origin + extent + threshold;
    if (!broadphase.MoveInLeaf(s.proxy, min, max)) {
        work.what |= SyncWork::Box;
        work.boxMin = min;
        work.boxMax = max;
    }
}

} // namespace

void SyncPass::Plan(std::vector<SyncSlot>& slots, size_t leader, LayeredBroadphase& broadphase,
                    const Settings& settings, Range& out) {
    Transform* t = slots[leader].transform;
    uint64_t version = t->Version();
    bool moved = false;
    size_t i = leader;
    do {
        SyncSlot& s = slots[i];
        if (settings.triggers || !s.trigger) {
            if (s.syncedVersion != version) {
                moved = true;
            } else if (!s.rigid && !s.resting && s.movedStep != settings.step) {
                s.object->forceActivationState(ISLAND_SLEEPING);
                s.resting = true;
            }
        }
        i = s.next;
    } while (i != leader);
    if (!moved) {
        return;
    }
    ObjectPose pose{t->LocalToWorldMatrix(), btMatrix3x3(BulletMath::ToBt(t->Rotation())), t->LossyScale(),
                    version};
    do {
        SyncSlot& s = slots[i];
        if ((settings.triggers || !s.trigger) && s.syncedVersion != version) {
            SyncWork work;
            work.slot = static_cast<uint32_t>(i);
            Follow(s, pose, settings.step, broadphase, work);
            if (work.what != 0) {
                out.work.push_back(work);
            }
            // A rebuilt body lists itself again.
            out.solidsMoved = out.solidsMoved || (s.solid && work.what != SyncWork::Rebuild);
        }
        i = s.next;
    } while (i != leader);
}

void SyncPass::PlanRange(std::vector<SyncSlot>& slots, size_t begin, size_t end,
                         LayeredBroadphase& broadphase, const Settings& settings, Range& out) {
    for (size_t i = begin; i < end; ++i) {
        if (slots[i].leader) {
            Plan(slots, i, broadphase, settings, out);
        }
    }
}

void SyncPass::PlanObject(std::vector<SyncSlot>& slots, size_t leader, LayeredBroadphase& broadphase,
                          const Settings& settings) {
    _ranges.resize(1);
    _ranges[0].work.clear();
    _ranges[0].solidsMoved = false;
    Plan(slots, leader, broadphase, settings, _ranges[0]);
}

void SyncPass::PlanAll(std::vector<SyncSlot>& slots, LayeredBroadphase& broadphase,
                       const Settings& settings) {
    size_t count = slots.size();
    _ranges.resize((count + Grain - 1) / Grain);
    for (Range& r : _ranges) {
        r.work.clear();
        r.solidsMoved = false;
    }
    JobSystem* jobs = JobSystem::Current();
    if (jobs == nullptr || jobs->Workers() < 2 || count <= Grain || count < settings.shareFrom) {
        for (size_t begin = 0, r = 0; begin < count; begin += Grain, ++r) {
            PlanRange(slots, begin, std::min(count, begin + Grain), broadphase, settings, _ranges[r]);
        }
        return;
    }
    // A read brings a transform's cached world pose up to date and, the first time in a
    // frame, its ancestors' too. A horde's transforms share their parents, so those are
    // brought up to date here first, once each; then each body's read writes only its own
    // transform, which no other body's read looks at (an ancestor of another is done here).
    _parents.resize(count);
    jobs->ParallelFor(count, Grain, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            _parents[i] = slots[i].leader ? slots[i].transform->Parent() : nullptr;
        }
    });
    RefreshParents();
    // Each range writes only its own objects' slots and Bullet objects, and its own list.
    jobs->ParallelFor(count, Grain, [&](size_t begin, size_t end) {
        PlanRange(slots, begin, end, broadphase, settings, _ranges[begin / Grain]);
    });
}

void SyncPass::RefreshParents() {
    const Transform* last = nullptr;
    for (const Transform* p : _parents) {
        if (p != nullptr && p != last) {
            p->Version();
            last = p;
        }
    }
}

bool SyncPass::SolidsMoved() const {
    for (const Range& r : _ranges) {
        if (r.solidsMoved) {
            return true;
        }
    }
    return false;
}

} // namespace Platform
