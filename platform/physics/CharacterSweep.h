#pragma once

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
    // Drops the solids farther than `reach` from the capsule at `position`: a move and
    // its slides never take it farther than the motion's length.
    void KeepWithin(const glm::vec3& position, float reach);
    // Pushes the capsule out of whatever it overlaps, a few rounds at most.
    glm::vec3 Depenetrate(const glm::vec3& position) const;

    void SetCapsule(float radius, float halfSegment) {
        _radius = radius;
        _halfSegment = halfSegment;
    }
    size_t SolidCount() const { return _solids.size(); }

private:
    std::vector<SweepSolid> _solids;
    float _radius = 0.5f;
    float _halfSegment = 0.5f;
};

} // namespace Platform
