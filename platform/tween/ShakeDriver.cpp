/*
 * Moves a transform along a list of offsets drawn once in the constructor. Capture has to run
 * before Apply, because it stores the rest point the offsets are added to, in the same local or
 * world space that Write uses.
 */
#include "platform/tween/ShakeDriver.h"

#include "platform/core/Random.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

namespace {

// A unit direction that leans away from `base` by a random angle of at most `maxDegrees`.
glm::vec3 Lean(const glm::vec3& base, float maxDegrees) {
    glm::vec3 side = glm::cross(base, Random::OnUnitSphere());
    // A random vector almost parallel to the base gives no usable axis, so a fixed one is crossed
    // instead, chosen so as not to line up with the base.
    if (glm::dot(side, side) < 1e-8f) {
        side = glm::cross(base, std::abs(base.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    }
    float angle = Random::Range(0.0f, std::clamp(maxDegrees, 0.0f, 180.0f));
    return glm::normalize(Rotation::AngleAxis(angle, side) * base);
}

} // namespace

ShakeDriver::ShakeDriver(Transform* transform, bool local, const ShakeSettings& s)
    : _transform(transform), _local(local), _snapping(s.snapping) {
    // Ten oscillations per second over one second make 10 steps and 11 points. At least two steps
    // are needed to have one point away from rest.
    int steps =
        std::max(2, static_cast<int>(std::lround(std::max(0, s.vibrato) * std::max(0.0f, s.duration))));
    _path.assign(static_cast<size_t>(steps) + 1, glm::vec3(0));
    bool harmonic = s.mode == ShakeRandomness::Harmonic;
    // Harmonic shakes swing nearly straight back each step; full ones wander.
    float lean = harmonic ? s.randomness * 0.25f : s.randomness;
    glm::vec3 dir = Random::OnUnitSphere();
    for (int i = 1; i < steps; ++i) {
        float left = 1.0f - static_cast<float>(i) / static_cast<float>(steps);
        float amplitude = s.fadeOut ? left : 1.0f;
        if (harmonic) {
            amplitude *= std::sqrt(std::sin(3.14159265f * static_cast<float>(i) / static_cast<float>(steps)));
        }
        // Each later step leans away from the reverse of the one before, which makes the path
        // swing across the rest point.
        dir = i == 1 ? dir : Lean(-dir, lean);
        _path[static_cast<size_t>(i)] = dir * s.strength * amplitude;
    }
}

void ShakeDriver::Capture() {
    _rest = _local ? _transform->LocalPosition() : _transform->Position();
}

void ShakeDriver::Apply(float eased, int) {
    if (eased >= 1.0f || eased <= 0.0f) {
        Write(_rest);
        return;
    }
    float along = eased * static_cast<float>(_path.size() - 1);
    // The cap keeps step + 1 inside the path. With 11 points, eased 0.25 lies at 2.5, halfway
    // between points 2 and 3.
    size_t step = std::min(static_cast<size_t>(along), _path.size() - 2);
    float f = along - static_cast<float>(step);
    glm::vec3 offset = _path[step] + (_path[step + 1] - _path[step]) * f;
    Write(_rest + (_snapping ? glm::round(offset) : offset));
}

void ShakeDriver::Write(const glm::vec3& p) {
    if (_local) {
        _transform->SetLocalPosition(p);
    } else {
        _transform->SetPosition(p);
    }
}

} // namespace Platform
