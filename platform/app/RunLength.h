#pragma once

#include "platform/app/LaunchOptions.h"
#include "platform/core/Time.h"

#include <optional>

namespace Platform {

// How long a run lasts: a number of frames, an amount of clock time, or until the
// player quits. Time is read back from the host's clock instead of being counted
// by the program, so the run plays the time asked for whatever the clock makes of
// a step; the last frame is shortened to end on it.
class RunLength {
public:
    // One frame at speed 1.
    static constexpr double BaseStep = 1.0 / 60.0;
    // The clock takes no longer step than this, so no faster speed can be honoured.
    static constexpr double MaxSpeed = 20.0;
    static_assert(MaxSpeed * BaseStep <= Time::MaxUnscaledDelta * (1 + 1e-12));
    // Slower speeds turn a short run into billions of frames.
    static constexpr double MinSpeed = 0.01;
    // Longest run that can be asked for, about eleven days; beyond it the clock's
    // sum of small steps stops being exact.
    static constexpr double MaxSeconds = 1e6;
    // A headless run that is not told how long to play.
    static constexpr double DefaultHeadlessSeconds = 10.0;

    // The fixed step of a headless run at `speed`, brought within the speeds above
    // (an unusable one plays at 1).
    static double HeadlessStep(double speed);

    // Starts counting from the clock's present frame and time.
    RunLength(const LaunchOptions& options, bool headless);

    bool IsLimited() const { return _frames.has_value() || _seconds.has_value(); }
    bool IsOver() const;
    // `wanted`, cut to what is left of the time asked for.
    double NextStep(double wanted) const;
    // Whether a frame of `step` is the run's last.
    bool IsLastFrame(double step) const;

private:
    double Remaining() const;

    std::optional<long> _frames;
    std::optional<double> _seconds;
    long _startFrame;
    double _startTime;
};

} // namespace Platform
