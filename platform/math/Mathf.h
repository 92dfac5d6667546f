#pragma once

namespace Platform {

// Scalar helpers used across the game (degrees, clamping, interpolation).
class Mathf {
public:
    static constexpr float Pi = 3.14159265358979323846f;
    static constexpr float Deg2Rad = Pi / 180.0f;
    static constexpr float Rad2Deg = 180.0f / Pi;
    static float Repeat(float t, float length);
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowards(float current, float target, float maxDelta);
    static float Clamp01(float v);
    static float InverseLerp(float a, float b, float v);
    static float Lerp(float a, float b, float t);
    static bool Approximately(float a, float b);
};

} // namespace Platform
