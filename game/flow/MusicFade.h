#pragma once

#include "platform/core/Behaviour.h"
#include <memory>
#include <string_view>

namespace AppCore {
class IAudioGroup;
}

namespace Game {

// Brings the level's music back gently when the player switches it on again: the music
// group's unmute starts the stream from silence and fades it up to where it was, so the
// choice is heard at once without a jump to full volume. Switching music off cuts it.
class MusicFade : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "MusicFade";

    void Reflect(Platform::Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMusicMuted(bool mute);

    float _fadeInDuration = 0.8f;
    // The stream's own volume before the first fade, the level every fade returns to.
    float _restVolume = -1;
    std::shared_ptr<AppCore::IAudioGroup> _group;
};

} // namespace Game
