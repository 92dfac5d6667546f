/*
 * Turns a Bullet object's shape and world pose into the plain numbers that the inline distance
 * formulas work on. Spheres pass at any rotation, capsules and boxes only when upright, and a
 * false return leaves the solid to Bullet.
 */
#include "platform/physics/SweepSolid.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Platform {

namespace {

// How far a basis may lean and still count as upright: well below what anyone sees.
constexpr float UprightTolerance = 1e-4f;

} // namespace

bool SweepSolid::Upright(const btMatrix3x3& basis) {
    // Column 1 is where the local y axis points, so turning about the vertical passes, while (0,
    // -1, 0), upside down, fails.
    btVector3 up = basis.getColumn(1);
    return std::abs(up.x()) < UprightTolerance && std::abs(up.z()) < UprightTolerance && up.y() > 0;
}

bool SweepSolid::From(const btCollisionObject& object, SweepSolid& out) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const btVector3& o = pose.getOrigin();
    // Written before the shape is known, so a false return still leaves the centre changed.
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
        // Turned 90 degrees about y, x is (0, 0, -1) and z is (1, 0, 0); an offset of 3 along
        // world x then becomes lx 0, lz 3 in Distance.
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

} // namespace Platform
