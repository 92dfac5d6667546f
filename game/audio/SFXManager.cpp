/*
 * Holds the clips filled in through Reflect and runs two streams of its own, the music and the
 * lazer. Awake claims the scene's single instance, and the result decides whether Start plays
 * music and OnDestroy stops it. Each stream is replaced, not stacked, when played again.
 */
#include "game/audio/SFXManager.h"

#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/AudioStream.h"
#include "appcore/audio/AudioStreamExtensions.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void SFXManager::Reflect(Platform::Fields& f) {
    f("ButtonClick", _buttonClick);
    f("Lose", _lose);
    f("TakeHP", _takeHP);
    f("TakeExp", _takeExp);
    f("Explosion", _explosion);
    f("EnemyTakeDamage", _enemyTakeDamage);
    f("OpenSkillsPanel", _openSkillsPanel);
    f("Throw", _throw);
    f("_lazer", _lazer);
    f("_music", _music);
}

void SFXManager::Bind(Platform::MethodBinder<SFXManager>& bind) {
    bind("PlayLazer", &SFXManager::PlayLazer);
    bind("StopLazer", &SFXManager::StopLazer);
}

void SFXManager::Awake() {
    _registered = _instance.Claim(this);
}

void SFXManager::Start() {
    if (_registered) {
        PlayMusic();
    }
}

// An instance whose claim failed started no music in Start, so it has none to stop.
void SFXManager::OnDestroy() {
    if (_registered) {
        StopMusic();
    }
}

// Stopping first keeps one looping stream at a time; overwriting the handle alone would lose the
// means to stop the old one.
void SFXManager::PlayMusic() {
    StopMusic();
    AppCore::IAudioGroupManager* groups = AppCore::AudioGroupManager::Instance();
    _musicAudioStream = AppCore::AudioStreamHandle(AppCore::AudioStream::Play(
        _music, {.volume = 0.8f, .group = groups ? groups->MusicGroup() : nullptr, .loop = true}));
}

void SFXManager::StopMusic() {
    if (_musicAudioStream) {
        AppCore::AudioStreamExtensions::Stop(_musicAudioStream.Get());
    }
    _musicAudioStream.Reset();
}

// Called twice in a row, this cuts the first sound and starts the clip again.
void SFXManager::PlayLazer() {
    StopLazer();
    _lazerAudioStream = AppCore::AudioStreamHandle(AppCore::AudioStream::Play(_lazer, {.volume = 0.4f}));
}

void SFXManager::StopLazer() {
    if (_lazerAudioStream) {
        AppCore::AudioStreamExtensions::Stop(_lazerAudioStream.Get());
    }
    _lazerAudioStream.Reset();
}

} // namespace Game
