#include "platform/physics/SweepSolid.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Platform {

namespace {

// How far a basis may lean and still count as upright: well below what anyone sees.
constexpr float UprightTolerance = 1e-4f;
// Below this a separation has no direction to push along.
constexpr float NoLength = 1e-6f;

float Length(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The part of the gap between a vertical segment [y - h, y + h] and a span [-e, e]
// along the vertical; zero when they overlap.
float VerticalGap(float y, float h, float e) {
    if (y - h > e) {
        return y - h - e;
    }
    if (y + h < -e) {
        return y + h + e;
    }
    return 0;
}

} // namespace

bool SweepSolid::Upright(const btMatrix3x3& basis) {
    btVector3 up = basis.getColumn(1);
    return std::abs(up.x()) < UprightTolerance && std::abs(up.z()) < UprightTolerance && up.y() > 0;
}

SweepSolid SweepSolid::UprightCapsule(const glm::vec3& center, float radius, float halfSegment) {
    SweepSolid s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.size = glm::vec3(radius, halfSegment, 0);
    return s;
}

bool SweepSolid::From(const btCollisionObject& object, SweepSolid& out) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const btVector3& o = pose.getOrigin();
    out.center = glm::vec3(o.x(), o.y(), o.z());
    switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        out.kind = Kind::Sphere;
        out.size = glm::vec3(static_cast<const btSphereShape*>(shape)->getRadius(), 0, 0);
        return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* capsule = static_cast<const btCapsuleShape*>(shape);
        if (capsule->getUpAxis() != 1 || !Upright(pose.getBasis())) {
            return false;
        }
        out = UprightCapsule(out.center, capsule->getRadius(), capsule->getHalfHeight());
        return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
        if (!Upright(pose.getBasis())) {
            return false;
        }
        btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btVector3 x = pose.getBasis().getColumn(0);
        btVector3 z = pose.getBasis().getColumn(2);
        out.kind = Kind::Box;
        out.size = glm::vec3(half.x(), half.y(), half.z());
        out.axisXx = x.x();
        out.axisXz = x.z();
        out.axisZx = z.x();
        out.axisZz = z.z();
        return true;
    }
    default:
        return false;
    }
}

float SweepSolid::Distance(const glm::vec3& p, float halfSegment, float radius, glm::vec3& normal) const {
    glm::vec3 d = p - center;
    switch (kind) {
    case Kind::Sphere: {
        glm::vec3 gap(d.x, VerticalGap(d.y, halfSegment, 0), d.z);
        float length = Length(gap);
        normal = length > NoLength ? gap / length : glm::vec3(0, d.y >= 0 ? 1 : -1, 0);
        return length - radius - size.x;
    }
    case Kind::Capsule: {
        glm::vec3 gap(d.x, VerticalGap(d.y, halfSegment, size.y), d.z);
        float length = Length(gap);
        normal = length > NoLength ? gap / length : glm::vec3(0, d.y >= 0 ? 1 : -1, 0);
        return length - radius - size.x;
    }
    case Kind::Box:
        break;
    }
    // In the box's own frame, where it is axis-aligned and the capsule still upright.
    float lx = d.x * axisXx + d.z * axisXz;
    float lz = d.x * axisZx + d.z * axisZz;
    glm::vec3 gap(lx - std::clamp(lx, -size.x, size.x), VerticalGap(d.y, halfSegment, size.y),
                  lz - std::clamp(lz, -size.z, size.z));
    float length = Length(gap);
    glm::vec3 local;
    float distance;
    if (length > NoLength) {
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
