#pragma once

#include "platform/tween/Tween.h"

namespace QuickPrototyping {

class TweenExtensions {
public:
    // The guarded kill used before a tween is replaced: a playing tween is stopped where
    // it is, or first taken to its end with its completion action when `complete` is
    // set. A paused, finished or empty tween is left alone.
    static void KillIfActiveAndPlaying(const Platform::Tween& tween, bool complete);
};

} // namespace QuickPrototyping
