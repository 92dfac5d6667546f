#pragma once

#include "platform/core/Event.h"

namespace Game {

// The player's comfort choices, kept in the preferences next to the audio and vibration
// keys: whether the camera shakes on hits and attacks, and whether the screen flashes when
// the hero is hurt. Both are on until switched off; a change is announced at once.
class ComfortSettings {
public:
    static constexpr const char* CameraShakeKey = "PatchworkHero.Comfort.CameraShake";
    static constexpr const char* DamageFlashKey = "PatchworkHero.Comfort.DamageFlash";

    static bool CameraShake();
    static void SetCameraShake(bool enabled);
    static bool DamageFlash();
    static void SetDamageFlash(bool enabled);

    // Raised with the new value after it is stored; not raised when nothing changed.
    static Platform::Event<bool>& OnCameraShakeChanged();
    static Platform::Event<bool>& OnDamageFlashChanged();
};

} // namespace Game
