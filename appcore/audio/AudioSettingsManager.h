#pragma once

#include "appcore/AppService.h"
#include "appcore/audio/AudioSettingsLayer.h"
#include "appcore/audio/IAudioGroup.h"
#include "appcore/audio/IAudioSettingsManager.h"

#include <memory>
#include <string_view>

namespace AppCore {

// Owns the master layer and keeps the player's mute and volume choices for the
// master, the music group and the default group across launches.
class AudioSettingsManager final : public AppService<AudioSettingsManager, IAudioSettingsManager>,
                                   public IAudioSettingsManager {
public:
    static constexpr std::string_view ContentName = "AudioSettingsManager";
    static constexpr const char* ServiceName = "AudioSettingsManager";
    static constexpr bool DeactivateDuplicate = false;

    static constexpr const char* MasterMutedKey = "AudioSettingsManager.IsMasterMuted";
    static constexpr const char* MasterVolumeKey = "AudioSettingsManager.MasterVolume";
    static constexpr const char* MusicMutedKey = "AudioSettingsManager.IsMusicMuted";
    static constexpr const char* MusicVolumeKey = "AudioSettingsManager.MusicVolume";
    static constexpr const char* DefaultMutedKey = "AudioSettingsManager.IsDefaultMuted";
    static constexpr const char* DefaultVolumeKey = "AudioSettingsManager.DefaultVolume";

    AudioSettingsLayer& Settings() override { return _settings; }

protected:
    void Setup() override;

private:
    void ApplySettings();
    static bool StoredMute(const char* key);
    static float StoredVolume(const char* key);
    static void StoreMute(const char* key, bool mute);

    void OnMasterMuteChanged(bool mute);
    void OnMasterVolumeChanged(float volume);
    void OnMusicMuteChanged(bool mute);
    void OnMusicVolumeChanged(float volume);
    void OnDefaultMuteChanged(bool mute);
    void OnDefaultVolumeChanged(float volume);

    AudioSettingsLayer _settings;
    // The groups whose choices are kept; held so their layers outlive the subscriptions.
    std::shared_ptr<IAudioGroup> _musicGroup;
    std::shared_ptr<IAudioGroup> _defaultGroup;
};

} // namespace AppCore
