/*
 * Declares a button component that pairs a click hook with a clip and its playback settings. The
 * clip is shared, so this component keeps it alive for as long as it holds it.
 */
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "quickprototyping/ButtonClickHook.h"

#include <memory>
#include <string_view>

namespace QuickPrototyping::UI {

// Plays a sound on every click.
class SfxButton : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SfxButton";
    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    ButtonClickHook _button;
    std::shared_ptr<Platform::AudioClip> _audioClip;
    float _volume = 1;
    float _pitch = 1;
};

} // namespace QuickPrototyping::UI
