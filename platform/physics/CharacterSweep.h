#pragma once

#include "platform/physics/CharacterGrid.h"
#include "platform/physics/SweepSolid.h"

#include <glm/vec3.hpp>
#include <vector>

class btCollisionObject;

namespace Platform {

class PhysicsWorld;

// Sweeps one upright character capsule through the solids around it in closed form:
// the other characters come from the world's character grid, everything else from the
// broadphase. Each solid's distance along a straight move only falls and then rises,
// so stepping ahead by distance over closing speed reaches the first touch without
// ever passing it. The world keeps one, so sweeps reuse its list and allocate nothing.
class CharacterSweep {
public:
    struct Hit {
        float fraction = 1; // of the motion, up to the first touch
        glm::vec3 normal{0};
    };

    // Collects the solids that reach into the box around a capsule's move; false when
    // one of them has no closed form (then the caller sweeps with Bullet).
    bool Gather(PhysicsWorld& world, const btCollisionObject* self, int selfGridId, const glm::vec3& min,
                const glm::vec3& max);
    // The first solid the capsule meets along `motion` that faces against it; solids
    // it slides along or leaves are not obstacles.
    bool Sweep(const glm::vec3& from, const glm::vec3& motion, Hit& hit) const;
    // Pushes the capsule at `start` out of whatever it overlaps, a few rounds at most,
    // and drops the solids farther than `reach` from where it ends: a move and its
    // slides never take it farther than the motion's length. Returns where it ends.
    glm::vec3 Settle(const glm::vec3& start, float reach);

    void SetCapsule(float radius, float halfSegment) {
        _radius = radius;
        _halfSegment = halfSegment;
    }
    size_t SolidCount() const { return _solids.size(); }

private:
    // A solid's distance from the capsule where it settled, and the way out of it. The
    // push out, the cut to reach and the first sweep all start from there, so each
    // solid is measured there once rather than three times.
    struct Gap {
        float distance = 0;
        glm::vec3 normal{0};
    };
    void Measure(const glm::vec3& position);

    std::vector<SweepSolid> _solids;
    std::vector<const CharacterGrid::Capsule*> _near; // scratch of Gather
    std::vector<Gap> _gaps;                           // at _settled, one per solid
    glm::vec3 _settled{0};
    float _radius = 0.5f;
    float _halfSegment = 0.5f;
};

} // namespace Platform
