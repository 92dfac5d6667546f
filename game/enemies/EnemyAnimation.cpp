/*
 * Draws a random variant index as a float, for the animator's float parameters.
 */
#include "game/enemies/EnemyAnimation.h"

#include "platform/core/Random.h"

namespace Game::EnemyAnimation {

float DrawVariant() {
    return static_cast<float>(Platform::Random::Range(0, Variants));
}

} // namespace Game::EnemyAnimation
