#include "platform/physics/CharacterSweep.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterGrid.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cstddef>
#include <glm/geometric.hpp>
#include <xmmintrin.h>

namespace Platform {

namespace {

// A touch is this close; the skin the caller keeps is far wider.
constexpr float TouchDistance = 1e-4f;
// Steps towards a grazing touch; each one is safe, so running out only stops short.
constexpr int MaxAdvances = 16;
// Overlaps shallower than this are resting contact, not something to push out of.
constexpr float PenetrationSlop = 1e-4f;
constexpr int DepenetrationRounds = 4;

// A gather reads a capsule's centre and radius in one load of four floats.
static_assert(offsetof(CharacterGrid::Capsule, center) == 0 &&
              offsetof(CharacterGrid::Capsule, radius) == 12);

// Hands the broadphase's solids to a gather, when there are too many for the solid grid.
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
    _solids.clear();
    _gaps.clear();
    if (!world.CharactersUpright()) {
        return false;
    }
    // In a crowd whether a capsule is in reach is a coin toss, so the tests are combined
    // without branches and the ones in reach are noted without one too. The three axes
    // are tested side by side, with the same sums and comparisons one at a time would make.
    size_t near = 0;
    const __m128 low = _mm_setr_ps(min.x, min.y, min.z, 0);
    const __m128 high = _mm_setr_ps(max.x, max.y, max.z, 0);
    const CharacterGrid& characters = world.Characters();
    // Room for every capsule the search may hand out, made once rather than per run.
    if (_near.size() < characters.MostVisited()) {
        _near.resize(characters.MostVisited());
    }
    characters.ForEachRun(min, max, [&](const CharacterGrid::Capsule* c, const CharacterGrid::Capsule* end) {
        for (; c != end; ++c) {
            // The centre and the radius lie side by side: one load, the radius in the
            // lane no test reads.
            __m128 center = _mm_loadu_ps(&c->center.x);
            __m128 extent = _mm_add_ps(_mm_shuffle_ps(center, center, _MM_SHUFFLE(3, 3, 3, 3)),
                                       _mm_setr_ps(0, c->halfSegment, 0, 0));
            // NaN centres, of capsules that left, fail every comparison.
            int reaches = _mm_movemask_ps(_mm_cmpge_ps(_mm_add_ps(center, extent), low)) &
                          _mm_movemask_ps(_mm_cmple_ps(_mm_sub_ps(center, extent), high));
            bool in = (c->id != selfGridId) & ((reaches & 7) == 7);
            _near[near] = c;
            near += in ? 1 : 0;
        }
    });
    // Filled in place: a copy of one made on the stack stalls on its own byte-wide kind.
    _solids.resize(near);
    for (size_t i = 0; i < near; ++i) {
        const CharacterGrid::Capsule& c = *_near[i];
        SweepSolid& solid = _solids[i];
        solid.kind = SweepSolid::Kind::Capsule;
        solid.center = c.center;
        solid.size = glm::vec3(c.radius, c.halfSegment, 0);
    }
    if (!world.SolidsInGrid()) {
        SolidCollector collector;
        collector.solids = &_solids;
        collector.self = self;
        world.Broadphase().SolidsAabbTest(BulletMath::ToBt(min), BulletMath::ToBt(max), collector);
        return collector.closedForm;
    }
    return world.SweepSolids().ForEachNear(min, max, [&](const SolidGrid::Solid& s) {
        if (s.object == self) {
            return true;
        }
        if (!s.closedForm) {
            return false;
        }
        _solids.push_back(s.shape);
        return true;
    });
}

bool CharacterSweep::Sweep(const glm::vec3& from, const glm::vec3& motion, Hit& hit) const {
    hit = Hit{};
    bool any = false;
    bool settled = from == _settled && _gaps.size() == _solids.size();
    for (size_t i = 0; i < _solids.size(); ++i) {
        const SweepSolid& solid = _solids[i];
        glm::vec3 normal;
        float d;
        if (settled) {
            d = _gaps[i].distance;
            normal = _gaps[i].normal;
        } else {
            d = solid.Distance(from, _halfSegment, _radius, normal);
        }
        float t = 0;
        for (int step = 1;; ++step) {
            float closing = -glm::dot(normal, motion);
            if (closing <= 0) {
                t = 2; // facing away or sliding along: never reached from here on
                break;
            }
            if (d <= TouchDistance) {
                break;
            }
            t += d / closing;
            if (t >= hit.fraction || step == MaxAdvances) {
                break;
            }
            d = solid.Distance(from + motion * t, _halfSegment, _radius, normal);
        }
        if (t < hit.fraction) {
            hit.fraction = t;
            hit.normal = normal;
            any = true;
        }
    }
    return any;
}

void CharacterSweep::Measure(const glm::vec3& position) {
    _gaps.resize(_solids.size());
    for (size_t i = 0; i < _solids.size(); ++i) {
        _gaps[i].distance = _solids[i].Distance(position, _halfSegment, _radius, _gaps[i].normal);
    }
    _settled = position;
}

glm::vec3 CharacterSweep::Settle(const glm::vec3& start, float reach) {
    glm::vec3 p = start;
    Measure(p);
    for (int round = 0; round < DepenetrationRounds; ++round) {
        glm::vec3 push(0);
        int count = 0;
        for (const Gap& gap : _gaps) {
            if (gap.distance < -PenetrationSlop) {
                push -= gap.normal * gap.distance;
                ++count;
            }
        }
        if (count == 0) {
            break;
        }
        p += push / static_cast<float>(count) * 1.01f;
        Measure(p);
    }
    size_t kept = 0;
    for (size_t i = 0; i < _solids.size(); ++i) {
        if (_gaps[i].distance <= reach) {
            _solids[kept] = _solids[i];
            _gaps[kept] = _gaps[i];
            ++kept;
        }
    }
    _solids.resize(kept);
    _gaps.resize(kept);
    return p;
}

} // namespace Platform
