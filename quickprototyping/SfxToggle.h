#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Toggle.h"

#include <memory>
#include <string_view>

namespace QuickPrototyping::UI {

// Plays a click sound when its toggle is clicked and takes the click.
class SfxToggle : public Platform::Behaviour, public Platform::PointerClickHandler {
public:
    static constexpr std::string_view ContentName = "SfxToggle";
    void Reflect(Platform::Fields& f) override;
    void OnPointerClick(const Platform::PointerEventData& data) override;

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Toggle> _toggle;
    std::shared_ptr<Platform::AudioClip> _audioClip;
    float _volume = 1;
    float _pitch = 1;
};

} // namespace QuickPrototyping::UI
