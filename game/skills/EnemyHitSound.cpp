/*
 * Plays the shared enemy-hit clip at a fixed volume, drawing a new pitch on each call; a missing
 * manager or clip makes the call do nothing.
 */
#include "game/skills/EnemyHitSound.h"

#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "platform/core/Random.h"

namespace Game {

void EnemyHitSound::Play() {
    const SFXManager* sounds = SFXManager::Instance();
    if (sounds != nullptr && sounds->EnemyTakeDamage()) {
        AudioClipExtensions::Play(sounds->EnemyTakeDamage(), Volume,
                                  Platform::Random::Range(MinPitch, MaxPitch));
    }
}

} // namespace Game
