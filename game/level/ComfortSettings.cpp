#include "game/level/ComfortSettings.h"

#include "platform/services/Preferences.h"

namespace Game {

namespace {
// Any stored value but 0 reads as on, so a hand-edited file cannot switch a choice off
// by accident; a missing key is the default, on.
bool Read(const char* key) {
    return Platform::Preferences::GetInt(key, 1) != 0;
}

void Write(const char* key, bool enabled, Platform::Event<bool>& changed) {
    bool before = Read(key);
    Platform::Preferences::SetInt(key, enabled ? 1 : 0);
    if (before != enabled) {
        changed.Raise(enabled);
    }
}
} // namespace

bool ComfortSettings::CameraShake() {
    return Read(CameraShakeKey);
}

void ComfortSettings::SetCameraShake(bool enabled) {
    Write(CameraShakeKey, enabled, OnCameraShakeChanged());
}

bool ComfortSettings::DamageFlash() {
    return Read(DamageFlashKey);
}

void ComfortSettings::SetDamageFlash(bool enabled) {
    Write(DamageFlashKey, enabled, OnDamageFlashChanged());
}

Platform::Event<bool>& ComfortSettings::OnCameraShakeChanged() {
    static Platform::Event<bool> changed;
    return changed;
}

Platform::Event<bool>& ComfortSettings::OnDamageFlashChanged() {
    static Platform::Event<bool> changed;
    return changed;
}

} // namespace Game
