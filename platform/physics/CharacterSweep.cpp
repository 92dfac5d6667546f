/*
 * Gathers the solids near one move into a list and answers that move's queries from it. SetCapsule
 * gives the dimensions the distance queries use, Gather refills the list, and Depenetrate finds a
 * clear start. KeepWithin comes after that, since a push may bring other solids into reach, and
 * before the repeated sweeps. The list and dimensions are shared state, so one move must finish
 * before the next gathers.
 */
#include "platform/physics/CharacterSweep.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterGrid.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

namespace Platform {

namespace {

// A touch is this close; the skin the caller keeps is far wider.
constexpr float TouchDistance = 1e-4f;
// Steps towards a grazing touch; each one is safe, so running out only stops short.
constexpr int MaxAdvances = 16;
// Overlaps shallower than this are resting contact, not something to push out of.
constexpr float PenetrationSlop = 1e-4f;
constexpr int DepenetrationRounds = 4;

struct SolidCollector : btBroadphaseAabbCallback {
    std::vector<SweepSolid>* solids = nullptr;
    const btCollisionObject* self = nullptr;
    bool closedForm = true;
    bool process(const btBroadphaseProxy* proxy) override {
        // Triggers and characters are not in the trees searched.
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self || PhysicsWorld::BodyOf(object) == nullptr) {
            return true;
        }
        SweepSolid solid;
        if (!SweepSolid::From(*object, solid)) {
            closedForm = false;
            return false;
        }
        solids->push_back(solid);
        return true;
    }
};

} // namespace

bool CharacterSweep::Gather(PhysicsWorld& world, const btCollisionObject* self, int selfGridId,
                            const glm::vec3& min, const glm::vec3& max) {
    // Cleared before the early return, so a refused gather leaves nothing behind from the previous
    // move.
    _solids.clear();
    if (!world.CharactersUpright()) {
        return false;
    }
    const CharacterGrid& grid = world.Characters();
    grid.ForEachNear(min, max, [&](const CharacterGrid::Capsule& c) {
        float reach = c.radius + c.halfSegment;
        // The grid hands out whole buckets, which may include distant cells and ignore height, so
        // each capsule is tested against the box itself. Ids start at zero, so a selfGridId of
        // None skips nobody.
        if (c.id == selfGridId || c.center.x + c.radius < min.x || c.center.x - c.radius > max.x ||
            c.center.z + c.radius < min.z || c.center.z - c.radius > max.z || c.center.y + reach < min.y ||
            c.center.y - reach > max.y) {
            return;
        }
        _solids.push_back(SweepSolid::UprightCapsule(c.center, c.radius, c.halfSegment));
    });
    SolidCollector collector;
    collector.solids = &_solids;
    collector.self = self;
    world.Broadphase().SolidsAabbTest(BulletMath::ToBt(min), BulletMath::ToBt(max), collector);
    // After false the list may be incomplete, so the caller must not sweep with it.
    return collector.closedForm;
}

bool CharacterSweep::Sweep(const glm::vec3& from, const glm::vec3& motion, Hit& hit) const {
    hit = Hit{};
    bool any = false;
    for (const SweepSolid& solid : _solids) {
        glm::vec3 normal;
        float t = 0;
        for (int step = 0; step < MaxAdvances; ++step) {
            float d = solid.Distance(from + motion * t, _halfSegment, _radius, normal);
            // Motion against the normal, per whole move. With a gap of 2 and a head-on motion of
            // length 4, closing is 4 and t advances by 0.5, half the move. This test comes before
            // the touch test, so a capsule resting on a surface can still slide along it or leave.
            float closing = -glm::dot(normal, motion);
            if (closing <= 0) {
                t = 2; // facing away or sliding along: never reached from here on
                break;
            }
            if (d <= TouchDistance) {
                break;
            }
            t += d / closing;
            // An earlier solid already stops the move sooner, or the move ends first; more steps
            // could not change the result.
            if (t >= hit.fraction) {
                break;
            }
        }
        if (t < hit.fraction) {
            hit.fraction = t;
            hit.normal = normal;
            any = true;
        }
    }
    return any;
}

void CharacterSweep::KeepWithin(const glm::vec3& position, float reach) {
    auto beyond = [&](const SweepSolid& solid) {
        glm::vec3 normal;
        // Distance is the gap between the surfaces, so `reach` needs no allowance for the
        // capsule's radius.
        return solid.Distance(position, _halfSegment, _radius, normal) > reach;
    };
    _solids.erase(std::remove_if(_solids.begin(), _solids.end(), beyond), _solids.end());
}

glm::vec3 CharacterSweep::Depenetrate(const glm::vec3& position) const {
    glm::vec3 p = position;
    for (int round = 0; round < DepenetrationRounds; ++round) {
        glm::vec3 push(0);
        int count = 0;
        for (const SweepSolid& solid : _solids) {
            glm::vec3 normal;
            float d = solid.Distance(p, _halfSegment, _radius, normal);
            if (d < -PenetrationSlop) {
                // An overlap has a negative distance, so this adds a push along the normal: d of
                // -0.2 moves the capsule 0.2 outwards.
                push -= normal * d;
                ++count;
            }
        }
        if (count == 0) {
            break;
        }
        // Averaging keeps several contacts with one floor from adding up to a leap, but
        // undershoots in a corner: overlaps of 0.2 on two perpendicular walls give about 0.1 away
        // from each, and later rounds push out more.
        p += push / static_cast<float>(count) * 1.01f;
    }
    return p;
}

} // namespace Platform
