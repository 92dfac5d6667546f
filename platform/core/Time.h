#pragma once

namespace Platform {

// Frame clock of the scene host. Scaled values stop while the time scale is 0;
// unscaled ones always run. The host advances it once per frame.
class Time {
public:
    static float DeltaTime() { return static_cast<float>(_deltaTime); }
    static float UnscaledDeltaTime() { return static_cast<float>(_unscaledDeltaTime); }
    static double TimeSinceStart() { return _time; }
    static double UnscaledTime() { return _unscaledTime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale);
    static long FrameCount() { return _frameCount; }
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Longest real step a single frame may take, so a stall never turns into a jump.
    static constexpr double MaxUnscaledDelta = 1.0 / 3.0;

    // Host-side control.
    static void Reset();
    static void Advance(double unscaledDelta);

private:
    static inline double _deltaTime = 0;
    static inline double _unscaledDeltaTime = 0;
    static inline double _time = 0;
    static inline double _unscaledTime = 0;
    static inline float _timeScale = 1;
    static inline long _frameCount = 0;
    static inline int _targetFrameRate = -1;
};

} // namespace Platform
