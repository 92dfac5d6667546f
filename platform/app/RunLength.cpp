#include "platform/app/RunLength.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// What is left of a run after the clock's rounding: less than this counts as done.
constexpr double TimeTolerance = 1e-9;
} // namespace

double RunLength::HeadlessStep(double speed) {
    double usable = std::isfinite(speed) ? std::clamp(speed, MinSpeed, MaxSpeed) : 1.0;
    return std::min(BaseStep * usable, Time::MaxUnscaledDelta);
}

RunLength::RunLength(const LaunchOptions& options, bool headless)
    : _startFrame(Time::FrameCount()), _startTime(Time::UnscaledTime()) {
    // Both may be given (a replay of a timed run plays its frames on the run's clock), and
    // then the run ends at whichever comes first, its last step cut to the time as before.
    if (options.frames) {
        _frames = *options.frames;
    }
    if (options.seconds) {
        _seconds = std::min(*options.seconds, MaxSeconds);
    } else if (headless && !options.frames) {
        _seconds = DefaultHeadlessSeconds;
    }
}

double RunLength::Remaining() const {
    return *_seconds - (Time::UnscaledTime() - _startTime);
}

bool RunLength::IsOver() const {
    if (_frames && Time::FrameCount() - _startFrame >= *_frames) {
        return true;
    }
    if (_seconds) {
        return Remaining() <= TimeTolerance * std::max(1.0, *_seconds);
    }
    return false;
}

double RunLength::NextStep(double wanted) const {
    return _seconds ? std::min(wanted, Remaining()) : wanted;
}

bool RunLength::IsLastFrame(double step) const {
    if (_frames && Time::FrameCount() - _startFrame + 1 >= *_frames) {
        return true;
    }
    if (_seconds) {
        return Remaining() - step <= TimeTolerance * std::max(1.0, *_seconds);
    }
    return false;
}

} // namespace Platform
