#pragma once

#include "platform/core/Ref.h"

namespace Game {

class ICameraShakes;

// The camera shake of an enemy being hit. An area skill hits a whole crowd in one frame
// and a beam hits every frame; restarting the shake for each of those hits would pin the
// camera at the start of the shake, so it restarts at most once per MinInterval of play,
// whichever enemy is hit.
class EnemyHitShake {
public:
    static constexpr double MinInterval = 0.1;
    static constexpr double TimeTolerance = 1e-6;

    // Shakes the level's camera unless a shake started less than MinInterval of play ago.
    // Returns whether it did.
    static bool Request();

private:
    // The camera the last shake went to: a new camera (a reloaded level) starts afresh.
    static inline Platform::Ref<ICameraShakes> _lastCamera;
    static inline double _lastTime = 0;
};

} // namespace Game
