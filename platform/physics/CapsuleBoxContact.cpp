#include "platform/physics/CapsuleBoxContact.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btTransform.h>
#include <algorithm>

namespace Platform {

namespace {

// Below this squared distance from the inner box the segment counts as reaching it, and
// the way out is measured as a penetration; a direction from so near is not to be trusted.
constexpr btScalar Reaching = btScalar(1e-12);
// An edge axis must beat the face axes by this much, so a segment parallel to a face
// (where both give the same depth) is pushed out through the face.
constexpr btScalar FaceBias = btScalar(1e-6);

// The segment from `from` to `from + delta`, in the box's frame, against the box of
// half extents `half` about the origin.
struct SegmentInBox {
    btVector3 from;
    btVector3 delta;
    btVector3 half;

    btVector3 At(btScalar t) const { return from + delta * t; }

    btScalar SquaredDistance(const btVector3& p) const {
        btScalar sum = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar excess = p[i] > half[i] ? p[i] - half[i] : p[i] < -half[i] ? p[i] + half[i] : 0;
            sum += excess * excess;
        }
        return sum;
    }

    // The squared distance along the segment is convex and quadratic between the points
    // where a coordinate crosses a face plane, so the least of the pieces' minima is exact.
    btScalar NearestParameter() const {
        // 0 first, the crossings in order (0 stops the insertion), and 1 last.
        btScalar cuts[8] = {0};
        int count = 1;
        for (int i = 0; i < 3; ++i) {
            if (delta[i] == 0) {
                continue;
            }
            for (btScalar plane : {-half[i], half[i]}) {
                btScalar t = (plane - from[i]) / delta[i];
                if (t > 0 && t < 1) {
                    int at = count++;
                    for (; cuts[at - 1] > t; --at) {
                        cuts[at] = cuts[at - 1];
                    }
                    cuts[at] = t;
                }
            }
        }
        cuts[count++] = 1;
        btScalar best = 0;
        btScalar bestDistance = SquaredDistance(from);
        for (int k = 0; k + 1 < count; ++k) {
            btScalar t = PieceMinimum(cuts[k], cuts[k + 1]);
            btScalar d = SquaredDistance(At(t));
            if (d < bestDistance) {
                bestDistance = d;
                best = t;
            }
        }
        return best;
    }

    // On one piece each coordinate stays below, inside or above the box, and only those
    // outside add to the distance.
    btScalar PieceMinimum(btScalar lo, btScalar hi) const {
        btScalar mid = (lo + hi) / 2;
        btVector3 p = At(mid);
        btScalar slope = 0;
        btScalar curve = 0;
        for (int i = 0; i < 3; ++i) {
            if (p[i] > half[i] || p[i] < -half[i]) {
                btScalar plane = p[i] > half[i] ? half[i] : -half[i];
                slope += (plane - from[i]) * delta[i];
                curve += delta[i] * delta[i];
            }
        }
        return curve > 0 ? btClamped(slope / curve, lo, hi) : mid;
    }

    struct Push {
        btVector3 normal{0, 1, 0};
        btScalar depth = BT_LARGE_FLOAT;
    };

    // How far the segment must move along `axis` (unit) one way or the other to clear the box.
    void TryAxis(const btVector3& axis, btScalar bias, Push& best) const {
        btScalar reach = half.dot(axis.absolute());
        btScalar a = from.dot(axis);
        btScalar b = (from + delta).dot(axis);
        btScalar up = reach - std::min(a, b);
        btScalar down = std::max(a, b) + reach;
        if (up < best.depth - bias) {
            best = {axis, up};
        }
        if (down < best.depth - bias) {
            best = {-axis, down};
        }
    }

    // The shortest way out of a segment that reaches into the box: the box and the segment
    // add up to a polytope whose faces are the box's and those spanned by the segment
    // and a box edge, and the nearest of those faces is the way out.
    Push Penetration() const {
        Push best;
        static const btVector3 faces[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (const btVector3& face : faces) {
            TryAxis(face, 0, best);
        }
        btScalar length2 = delta.length2();
        for (const btVector3& face : faces) {
            btVector3 edge = delta.cross(face);
            btScalar edge2 = edge.length2();
            if (edge2 > length2 * btScalar(1e-6)) {
                TryAxis(edge / btSqrt(edge2), FaceBias, best);
            }
        }
        return best;
    }

    // The segment's point deepest against the way out; where the segment lies across
    // it, the point nearest the box's centre.
    btVector3 Deepest(const btVector3& normal) const {
        btScalar a = from.dot(normal);
        btScalar b = (from + delta).dot(normal);
        if (std::abs(a - b) > btScalar(1e-5)) {
            return a < b ? from : from + delta;
        }
        btScalar length2 = delta.length2();
        return length2 > 0 ? At(btClamped(-from.dot(delta) / length2, btScalar(0), btScalar(1))) : from;
    }
};

} // namespace

PairContact CapsuleBoxContact::Between(const btCapsuleShape& capsule, const btTransform& capsulePose,
                                       const btBoxShape& box, const btTransform& boxPose) {
    btVector3 axis = capsulePose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    btTransform toBox = boxPose.inverse();
    btVector3 bottom = toBox(capsulePose.getOrigin() - axis);
    btVector3 top = toBox(capsulePose.getOrigin() + axis);
    SegmentInBox segment{bottom, top - bottom, box.getHalfExtentsWithoutMargin()};
    btScalar rounding = capsule.getRadius() + box.getMargin();

    btVector3 near = segment.At(segment.NearestParameter());
    btVector3 onBox = near;
    onBox.setMax(-segment.half);
    onBox.setMin(segment.half);
    btVector3 apart = near - onBox;
    btScalar apart2 = apart.length2();
    btVector3 normal;
    btVector3 point;
    btScalar distance;
    if (apart2 > Reaching) {
        btScalar length = btSqrt(apart2);
        normal = apart / length;
        distance = length - rounding;
        point = onBox + normal * box.getMargin();
    } else {
        SegmentInBox::Push out = segment.Penetration();
        normal = out.normal;
        distance = -(out.depth + rounding);
        point = segment.Deepest(normal) + normal * (out.depth + box.getMargin());
    }
    return PairContact::InFrame(boxPose, normal, point, distance);
}

} // namespace Platform
