#pragma once

#include "appcore/audio/AudioStreamHandle.h"
#include "appcore/audio/IAudioStream.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/reflect/MethodBinder.h"

#include <memory>
#include <string_view>

namespace Game {

// The game's clips, and the background music while the game scene runs.
class SFXManager : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SFXManager";
    static void Bind(Platform::MethodBinder<SFXManager>& bind);
    using Clip = std::shared_ptr<Platform::AudioClip>;

    static SFXManager* Instance() { return _instance.Get(); }

    const Clip& ButtonClick() const { return _buttonClick; }
    const Clip& Lose() const { return _lose; }
    const Clip& TakeHP() const { return _takeHP; }
    const Clip& TakeExp() const { return _takeExp; }
    const Clip& Explosion() const { return _explosion; }
    const Clip& EnemyTakeDamage() const { return _enemyTakeDamage; }
    const Clip& OpenSkillsPanel() const { return _openSkillsPanel; }
    const Clip& Throw() const { return _throw; }

    void PlayLazer();
    void StopLazer();

    AppCore::IAudioStream* MusicStream() const { return _musicAudioStream.Get(); }
    AppCore::IAudioStream* LazerStream() const { return _lazerAudioStream.Get(); }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PlayMusic();
    void StopMusic();

    static inline Platform::SceneSingleton<SFXManager> _instance;
    bool _registered = false;

    Clip _buttonClick;
    Clip _lose;
    Clip _takeHP;
    Clip _takeExp;
    Clip _explosion;
    Clip _enemyTakeDamage;
    Clip _openSkillsPanel;
    Clip _throw;
    Clip _lazer;
    Clip _music;
    // Handles, not pointers: a clip that ends by itself sends its pooled stream back, and
    // the pool hands that stream to the next sound, which a pointer would then stop.
    AppCore::AudioStreamHandle _musicAudioStream;
    AppCore::AudioStreamHandle _lazerAudioStream;
};

} // namespace Game
