#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <string_view>

namespace Platform {
class Fields;
class UiImage;
} // namespace Platform

namespace Game {

// A red flash at the screen's edges each time the hero is hit: the image fades in to
// its peak alpha and straight back out. A hit during the flash restarts it from the
// alpha it has reached.
class HealthVignetteView : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "HealthVignetteView";
    // Each half of the flash, in seconds of scaled time.
    static constexpr float FadeDuration = 0.15f;

    void ShowVignette();
    // Off, hits flash nothing and a flash under way is cleared; on by default, and while
    // enabled the view follows the player's stored damage-flash choice.
    void SetFlashEnabled(bool enabled);
    bool FlashEnabled() const { return _flashEnabled; }

    void Reflect(Platform::Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void FadeOut();

    Platform::Ref<Platform::UiImage> _image;
    float _opacity = 0.35f;
    Platform::Tween _opacityTween;
    bool _flashEnabled = true;
};

} // namespace Game
