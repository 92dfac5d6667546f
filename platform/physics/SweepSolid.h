#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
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

namespace SweepSolidMath {

// Below this a separation has no direction to push along.
inline constexpr float NoLength = 1e-6f;

inline float Length(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The part of the gap between a vertical segment [y - h, y + h] and a span [-e, e]
// along the vertical; zero when they overlap.
inline float VerticalGap(float y, float h, float e) {
    if (y - h > e) {
        return y - h - e;
    }
    if (y + h < -e) {
        return y + h + e;
    }
    return 0;
}

// The cells of a grid on the ground plane that a box's corners fall in.
struct CellSpan {
    int x0, z0, x1, z1;
};

// floor(v * inverseCell) of the box's four bounds at once, each first held within
// `limit` cells either way: a NaN goes to the far edge and no cell overflows an int.
// The floor of a float one at a time, without the instruction for it, costs a sweep's
// grid searches more than reading the cells.
inline CellSpan CellSpanOf(float minX, float minZ, float maxX, float maxZ, float inverseCell, float limit) {
    __m128 v = _mm_mul_ps(_mm_setr_ps(minX, minZ, maxX, maxZ), _mm_set1_ps(inverseCell));
    // minps gives its second operand where either is NaN.
    v = _mm_max_ps(_mm_min_ps(v, _mm_set1_ps(limit)), _mm_set1_ps(-limit));
    __m128i t = _mm_cvttps_epi32(v);
    // Truncation rounds negative values up: one less where it did.
    t = _mm_add_epi32(t, _mm_castps_si128(_mm_cmplt_ps(v, _mm_cvtepi32_ps(t))));
    alignas(16) int out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), t);
    return CellSpan{out[0], out[1], out[2], out[3]};
}

inline int CellOf(float v, float inverseCell, float limit) {
    return CellSpanOf(v, v, v, v, inverseCell, limit).x0;
}

} // namespace SweepSolidMath

inline SweepSolid SweepSolid::UprightCapsule(const glm::vec3& center, float radius, float halfSegment) {
    SweepSolid s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.size = glm::vec3(radius, halfSegment, 0);
    return s;
}

// Inline: sweeps call it for every solid at every step, in their innermost loops.
inline float SweepSolid::Distance(const glm::vec3& p, float halfSegment, float radius,
                                  glm::vec3& normal) const {
    glm::vec3 d = p - center;
    switch (kind) {
    case Kind::Sphere: {
        glm::vec3 gap(d.x, SweepSolidMath::VerticalGap(d.y, halfSegment, 0), d.z);
        float length = SweepSolidMath::Length(gap);
        normal = length > SweepSolidMath::NoLength ? gap / length : glm::vec3(0, d.y >= 0 ? 1 : -1, 0);
        return length - radius - size.x;
    }
    case Kind::Capsule: {
        glm::vec3 gap(d.x, SweepSolidMath::VerticalGap(d.y, halfSegment, size.y), d.z);
        float length = SweepSolidMath::Length(gap);
        normal = length > SweepSolidMath::NoLength ? gap / length : glm::vec3(0, d.y >= 0 ? 1 : -1, 0);
        return length - radius - size.x;
    }
    case Kind::Box:
        break;
    }
    // In the box's own frame, where it is axis-aligned and the capsule still upright.
    float lx = d.x * axisXx + d.z * axisXz;
    float lz = d.x * axisZx + d.z * axisZz;
    float vertical = SweepSolidMath::VerticalGap(d.y, halfSegment, size.y);
    // Straight over or under it, as a character on a floor is: the gap is all vertical,
    // and the general case below would come to the same numbers the long way.
    if (std::abs(lx) <= size.x && std::abs(lz) <= size.z && std::abs(vertical) > SweepSolidMath::NoLength) {
        normal = glm::vec3(0, vertical > 0 ? 1.0f : -1.0f, 0);
        return std::abs(vertical) - radius;
    }
    glm::vec3 gap(lx - std::clamp(lx, -size.x, size.x), vertical, lz - std::clamp(lz, -size.z, size.z));
    float length = SweepSolidMath::Length(gap);
    glm::vec3 local;
    float distance;
    if (length > SweepSolidMath::NoLength) {
        local = gap / length;
        distance = length - radius;
    } else {
        // The axis runs inside the box: out the nearest face.
        float side = size.x - std::abs(lx);
        float front = size.z - std::abs(lz);
        float up = size.y - (d.y - halfSegment);
        float down = d.y + halfSegment + size.y;
        float depth = std::min({side, front, up, down});
        local = depth == up     ? glm::vec3(0, 1, 0)
                : depth == down ? glm::vec3(0, -1, 0)
                : depth == side ? glm::vec3(lx >= 0 ? 1.0f : -1.0f, 0, 0)
                                : glm::vec3(0, 0, lz >= 0 ? 1.0f : -1.0f);
        distance = -depth - radius;
    }
    normal = glm::vec3(local.x * axisXx + local.z * axisZx, local.y, local.x * axisXz + local.z * axisZz);
    return distance;
}

} // namespace Platform
