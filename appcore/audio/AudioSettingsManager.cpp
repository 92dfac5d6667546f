/*
 * Restores the saved mute and volume of the master, music and default levels, then saves later
 * changes. ApplySettings puts the preferences into each layer and subscribes handlers that write
 * each change back under the matching key. The two groups come from AudioGroupManager, whose Setup
 * must have run for them to exist. Pitch and pause have no handler here and are not saved.
 */
#include "appcore/audio/AudioSettingsManager.h"

#include "appcore/audio/AudioContainerExtensions.h"
#include "appcore/audio/AudioGroupManager.h"
#include "platform/services/Preferences.h"

namespace AppCore {

using Platform::Preferences;

void AudioSettingsManager::Setup() {
    ApplySettings();
}

bool AudioSettingsManager::StoredMute(const char* key) {
    // Only an exact 1 means muted, so a damaged value never silences the game.
    return Preferences::GetInt(key, 0) == 1;
}

float AudioSettingsManager::StoredVolume(const char* key) {
    // An unset key means volume 1, the same as a new layer's default. A stored number is used as
    // it is, without a range check.
    return Preferences::GetFloat(key, 1.0f);
}

void AudioSettingsManager::StoreMute(const char* key, bool mute) {
    Preferences::SetInt(key, mute ? 1 : 0);
}

void AudioSettingsManager::ApplySettings() {
    // Each stored value goes in before its handler subscribes, so applying writes nothing back.
    _settings.SetMute(StoredMute(MasterMutedKey));
    _settings.OnMute().Subscribe(this, &AudioSettingsManager::OnMasterMuteChanged);
    _settings.SetVolume(StoredVolume(MasterVolumeKey));
    // SetVolume announces even an unchanged value, so subscribing before it would cause a write at
    // every start.
    _settings.OnVolumeChanged().Subscribe(this, &AudioSettingsManager::OnMasterVolumeChanged);

    IAudioGroupManager* groups = AudioGroupManager::Instance();

    _musicGroup = groups->MusicGroup();
    // With a null group this call only logs a warning, and the checks around it skip the
    // subscriptions, so the other levels are still set up.
    AudioContainerExtensions::SetMute(_musicGroup.get(), StoredMute(MusicMutedKey));
    if (_musicGroup) {
        _musicGroup->Settings().OnMute().Subscribe(this, &AudioSettingsManager::OnMusicMuteChanged);
    }
    AudioContainerExtensions::SetVolume(_musicGroup.get(), StoredVolume(MusicVolumeKey));
    if (_musicGroup) {
        _musicGroup->Settings().OnVolumeChanged().Subscribe(this,
                                                            &AudioSettingsManager::OnMusicVolumeChanged);
    }

    _defaultGroup = groups->DefaultGroup();
    AudioContainerExtensions::SetMute(_defaultGroup.get(), StoredMute(DefaultMutedKey));
    if (_defaultGroup) {
        _defaultGroup->Settings().OnMute().Subscribe(this, &AudioSettingsManager::OnDefaultMuteChanged);
    }
    AudioContainerExtensions::SetVolume(_defaultGroup.get(), StoredVolume(DefaultVolumeKey));
    if (_defaultGroup) {
        _defaultGroup->Settings().OnVolumeChanged().Subscribe(this,
                                                              &AudioSettingsManager::OnDefaultVolumeChanged);
    }
}

void AudioSettingsManager::OnMasterMuteChanged(bool mute) {
    StoreMute(MasterMutedKey, mute);
}

void AudioSettingsManager::OnMasterVolumeChanged(float volume) {
    // A volume glide raises this event at each step, so each step is written and the last one
    // remains stored.
    Preferences::SetFloat(MasterVolumeKey, volume);
}

void AudioSettingsManager::OnMusicMuteChanged(bool mute) {
    StoreMute(MusicMutedKey, mute);
}

void AudioSettingsManager::OnMusicVolumeChanged(float volume) {
    Preferences::SetFloat(MusicVolumeKey, volume);
}

void AudioSettingsManager::OnDefaultMuteChanged(bool mute) {
    StoreMute(DefaultMutedKey, mute);
}

void AudioSettingsManager::OnDefaultVolumeChanged(float volume) {
    Preferences::SetFloat(DefaultVolumeKey, volume);
}

} // namespace AppCore
