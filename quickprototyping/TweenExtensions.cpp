/*
 * Stops a tween only while it is active and playing, optionally completing it first.
 */
#include "quickprototyping/TweenExtensions.h"

namespace QuickPrototyping {

void TweenExtensions::KillIfActiveAndPlaying(const Platform::Tween& tween, bool complete) {
    if (tween.IsActive() && tween.IsPlaying()) {
        tween.Kill(complete);
    }
}

} // namespace QuickPrototyping
