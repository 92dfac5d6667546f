/*
 * Stateless float helpers, in which DeltaAngle builds on Repeat, and both interpolations clamp
 * through Clamp01.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Floor wraps negatives upwards: Repeat(-30, 360) is -30 + 360 = 330. Needs a positive length.
float Mathf::Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

float Mathf::Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Mathf::InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

bool Mathf::Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

} // namespace Platform
