#include "platform/animation/LookAtIk.h"

#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

namespace {
// The rotation turning the head's face toward the target, limited to the largest turn.
glm::quat FaceTurn(const Transform& head, const glm::vec3& target) {
    glm::vec3 to = target - head.Position();
    glm::quat turn = Rotation::FromToRotation(head.Forward(), to);
    float angle = Rotation::Angle(Rotation::Identity(), turn);
    if (angle > LookAtIk::MaxTurnDegrees) {
        turn = Rotation::Slerp(Rotation::Identity(), turn, LookAtIk::MaxTurnDegrees / angle);
    }
    return turn;
}
} // namespace

void LookAtIk::Solve(Transform* neck, Transform& head, const glm::vec3& target, float weight) {
    weight = std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
    if (weight <= 0 || !std::isfinite(target.x + target.y + target.z) ||
        glm::length(target - head.Position()) < 1e-4f) {
        return;
    }
    // One turn, worked out before either bone moves and shared between them, so the two
    // parts add up to exactly `weight` of it.
    glm::quat turn = FaceTurn(head, target);
    float headShare = weight;
    if (neck != nullptr) {
        headShare = weight / 2;
        neck->SetRotation(Rotation::Slerp(Rotation::Identity(), turn, weight - headShare) * neck->Rotation());
    }
    head.SetRotation(Rotation::Slerp(Rotation::Identity(), turn, headShare) * head.Rotation());
}

} // namespace Platform
