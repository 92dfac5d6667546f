#pragma once

#include "platform/core/Transform.h"
#include "platform/tween/TweenDriver.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Platform {

struct ShakeSettings {
    float duration = 1;
    glm::vec3 strength{1}; // largest offset along each axis
    int vibrato = 10;      // oscillations per second
    float randomness = 90; // degrees a step may turn away from the reverse of the last one
    bool snapping = false; // offsets in whole units
    bool fadeOut = true;   // the offsets shrink to nothing over the shake
    ShakeRandomness mode = ShakeRandomness::Full;
};

// Shakes a position around the rest point it had when the shake began. The path of
// offsets is drawn once, at creation, from the seeded game random, and starts and ends
// at offset zero, so a finished (or completed) shake leaves the object exactly at rest.
class ShakeDriver final : public TweenDriver {
public:
    ShakeDriver(Transform* transform, bool local, const ShakeSettings& settings);

    void Capture() override;
    void Apply(float eased, int loop) override;
    bool From(const TweenValue*) override { return false; }
    void SetSnapping(bool snapping) override { _snapping = snapping; }

    const std::vector<glm::vec3>& Path() const { return _path; }

private:
    void Write(const glm::vec3& p);

    Transform* _transform;
    glm::vec3 _rest{0};
    std::vector<glm::vec3> _path;
    bool _local;
    bool _snapping;
};

} // namespace Platform
