#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

class btCollisionObject;
class btMatrix3x3;

namespace Platform {

// A solid whose distance from an upright capsule has a closed form: a box turned only
// about the vertical, a sphere, or an upright capsule. Characters are swept against
// these without Bullet's general (and far slower) convex casts.
struct SweepSolid {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    glm::vec3 center{0};
    // Box: half extents along its own axes. Sphere: x is the radius. Capsule: x is the
    // radius, y half the length of its axis (caps excluded).
    glm::vec3 size{0};
    // Box: its x and z axes on the ground plane (x, z of each).
    float axisXx = 1, axisXz = 0, axisZx = 0, axisZz = 1;

    // Signed distance (negative when they overlap) between this solid and the upright
    // capsule whose axis runs `halfSegment` above and below `p`, with the unit normal
    // pointing from the solid towards the capsule.
    float Distance(const glm::vec3& p, float halfSegment, float radius, glm::vec3& normal) const;

    // The solid of a Bullet object, when its shape and pose have a closed form.
    static bool From(const btCollisionObject& object, SweepSolid& out);
    static SweepSolid UprightCapsule(const glm::vec3& center, float radius, float halfSegment);
    // Whether a pose's vertical stays vertical, to well within what anyone sees.
    static bool Upright(const btMatrix3x3& basis);
};

} // namespace Platform
