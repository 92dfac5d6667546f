#pragma once

#include "platform/tween/Tween.h"

namespace Game {

// The guarded kill pickups use before they replace a tween: a paused, finished or empty
// tween is left alone, a playing one is stopped where it is (or first completed).
inline void KillIfActiveAndPlaying(const Platform::Tween& tween, bool complete) {
    if (tween.IsActive() && tween.IsPlaying()) {
        tween.Kill(complete);
    }
}

} // namespace Game
