/*
 * Plays a pickup's clip and then asks for the vibration; a missing sound manager or an unset clip
 * skips the sound only.
 */
#include "game/enemies/PickupFeedback.h"

#include "appcore/VibroManager.h"
#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"

namespace Game {

void PickupFeedback::Collected(ClipOf clip, float volume, float pitch) {
    if (const SFXManager* sounds = SFXManager::Instance()) {
        if (const Clip& c = clip(*sounds)) {
            AudioClipExtensions::Play(c, volume, pitch);
        }
    }
    AppCore::VibroManager::Instance()->Call(AppCore::VibroType::ImpactMedium);
}

} // namespace Game
