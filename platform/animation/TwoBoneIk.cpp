/*
 * Finds where the middle joint must lie from the triangle of the two bone lengths and the distance
 * to the goal, then turns the upper bone to carry it there and the lower bone to bring the end to
 * the goal.
 */
#include "platform/animation/TwoBoneIk.h"

#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

namespace {
// The part of `v` at right angles to the unit vector `axis`.
glm::vec3 Across(const glm::vec3& v, const glm::vec3& axis) {
    return v - axis * glm::dot(v, axis);
}
} // namespace

void TwoBoneIk::Solve(Transform& upper, Transform& lower, Transform& end, const glm::vec3& target,
                      float weight, const glm::vec3& bendHint) {
    weight = std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
    if (weight <= 0 || !std::isfinite(target.x + target.y + target.z)) {
        return;
    }
    glm::vec3 a = upper.Position();
    glm::vec3 b = lower.Position();
    glm::vec3 c = end.Position();
    glm::vec3 goal = glm::mix(c, target, weight);
    float l1 = glm::length(b - a);
    float l2 = glm::length(c - b);
    float reach = glm::length(goal - a);
    if (l1 < MinLength || l2 < MinLength || reach < MinLength) {
        return;
    }
    glm::vec3 toGoal = (goal - a) / reach;
    // Keeps the triangle possible: bones of 3 and 2 reach from just over 1 to just under 5. The
    // lower bound also keeps d above zero for equal bones.
    float d = std::clamp(reach, std::fabs(l1 - l2) + MinLength, (l1 + l2) * MaxStretch);

    glm::vec3 bend = Across(b - a, toGoal);
    // The length of `bend` is l1 times the sine of the angle to the goal, so scaling by l1 makes
    // this a test of the angle alone.
    if (glm::length(bend) < MinLength * l1) {
        bend = Across(bendHint, toGoal);
    }
    if (glm::length(bend) < MinLength) {
        // No bend plane and no usable hint: any direction at right angles will do.
        bend = Across(std::fabs(toGoal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), toGoal);
    }
    bend = glm::normalize(bend);

    // Law of cosines for the angle at the root. With l1, l2 and d all 1, cosA is 0.5 and sinA
    // about 0.866, so the knee sits halfway along and 0.866 aside.
    float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    glm::vec3 knee = a + toGoal * (l1 * cosA) + bend * (l1 * sinA);
    glm::vec3 foot = a + toGoal * d;

    glm::quat turnUpper = Rotation::FromToRotation(b - a, knee - a);
    upper.SetRotation(turnUpper * upper.Rotation());
    // Read again because turning the upper bone has moved both joints; the earlier b and c no
    // longer hold.
    glm::vec3 movedEnd = end.Position();
    glm::vec3 movedKnee = lower.Position();
    glm::quat turnLower = Rotation::FromToRotation(movedEnd - movedKnee, foot - movedKnee);
    lower.SetRotation(turnLower * lower.Rotation());
}

} // namespace Platform
