/*
 * Picks a character's tier from the figures passed in, keeping no state between calls.
 */
#include "platform/render/CharacterDetail.h"

namespace Platform {

CharacterTier CharacterDetail::Choose(const Situation& s) {
    const bool near = s.distance < s.minDistance;
    if (!s.hasReduced) {
        return s.budgetLeft || near ? CharacterTier::Full : CharacterTier::Picture;
    }
    // With reducedPixels at 100, a full character stays full down to 90; others need 110.
    float threshold = s.reducedPixels * (s.previous == CharacterTier::Full ? 1 - Band : 1 + Band);
    if (s.budgetLeft && s.pixels >= threshold) {
        return CharacterTier::Full;
    }
    return s.budgetLeft || near ? CharacterTier::Reduced : CharacterTier::Picture;
}

} // namespace Platform
