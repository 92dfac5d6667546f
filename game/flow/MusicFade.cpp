/*
 * While enabled, listens to the music group's mute event and, on unmute, drops the stream to
 * silence and tweens it up to a remembered volume. The group is kept from OnEnable so that
 * OnDisable unsubscribes from the same one.
 */
#include "game/flow/MusicFade.h"

#include "appcore/audio/AudioContainerExtensions.h"
#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/IAudioStream.h"
#include "game/audio/SFXManager.h"
#include "platform/reflect/Fields.h"

#include <algorithm>

namespace Game {

void MusicFade::Reflect(Platform::Fields& f) {
    f("_fadeInDuration", _fadeInDuration);
}

void MusicFade::OnEnable() {
    AppCore::IAudioGroupManager* groups = AppCore::AudioGroupManager::Instance();
    _group = groups != nullptr ? groups->MusicGroup() : nullptr;
    if (_group) {
        _group->Settings().OnMute().Subscribe(this, &MusicFade::OnMusicMuted);
    }
}

void MusicFade::OnDisable() {
    if (_group) {
        _group->Settings().OnMute().Unsubscribe(this, &MusicFade::OnMusicMuted);
        _group.reset();
    }
}

void MusicFade::OnMusicMuted(bool mute) {
    SFXManager* sound = SFXManager::Instance();
    AppCore::IAudioStream* music = sound != nullptr ? sound->MusicStream() : nullptr;
    if (mute || music == nullptr) {
        return;
    }
    // Negative means not captured yet. It is read only once because a later unmute can arrive in
    // mid-fade: with a rest volume of 0.6 and a fade now at 0.2, a new reading would make 0.2 the
    // target.
    if (_restVolume < 0) {
        _restVolume = music->Settings().Volume();
    }
    // The old tween has to stop first, or it would go on writing the volume against the new one.
    AppCore::AudioContainerExtensions::StopVolumeTween(music);
    AppCore::AudioContainerExtensions::SetVolume(music, 0.0f);
    AppCore::AudioContainerExtensions::TweenVolume(music, _restVolume, std::max(_fadeInDuration, 0.0f));
}

} // namespace Game
