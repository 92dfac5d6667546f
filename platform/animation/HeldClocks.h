#pragma once

#include <cstddef>
#include <vector>

namespace Platform {

struct AnimatorFrameData;

// The frames' time steps, kept for the animators asleep (on a held pose, or dozing between
// turns; see AnimatorFrameData::asleep): one that is brought up to date takes the steps it
// missed, one by one, so its time is bit for bit what advancing it every frame would have
// made.
class HeldClocks {
public:
    // Past this many kept steps every sleeper is brought up to date and the steps go:
    // a long sleep costs one short pass every so many frames, not a step every frame.
    // (A dozing one wakes on its turn, a second at most, and catches up by itself.)
    static constexpr size_t MaxSteps = 240;

    bool Full() const { return _steps.size() >= MaxSteps; }
    size_t Size() const { return _steps.size(); }
    // Only once every sleeper has taken every step kept.
    void Clear() { _steps.clear(); }
    void Push(float deltaTime, float unscaledDeltaTime) { _steps.push_back({deltaTime, unscaledDeltaTime}); }

    void Sleep(AnimatorFrameData& frame) const;
    // Takes the steps the animator missed: all kept, or all but the latest frame's when
    // that frame's state machines have yet to reach it. It stays asleep.
    void CatchUp(AnimatorFrameData& frame, bool latestDue) const;

private:
    struct Step {
        float scaled;
        float unscaled;
    };
    std::vector<Step> _steps;
};

} // namespace Platform
