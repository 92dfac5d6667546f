#pragma once

#include "game/level/IHealthBarView.h"
#include "game/ui/UIFollowObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include <string_view>

namespace Platform {
class Fields;
class Slider;
} // namespace Platform

namespace Game {

class BaseHealth;

// A health bar over its owner: a main bar and a white bar that trails it. A hit drops
// the main bar at once and lets the white bar slide down behind it; a heal lifts the
// white bar at once and lets the main bar grow into it.
class HealthBarView : public UIFollowObject, public IHealthBarView {
public:
    static constexpr std::string_view ContentName = "HealthBarView";
    // How long the trailing bar takes to catch up, in seconds of scaled time.
    static constexpr float SlideDuration = 0.25f;

    void Init(Platform::Transform* point, BaseHealth* baseHealth) override;
    void Show() override { UIFollowObject::Show(); }
    void Hide() override { UIFollowObject::Hide(); }

    Platform::Slider* MainSlider() const { return _slider.Get(); }
    Platform::Slider* WhiteSlider() const { return _whiteSlider.Get(); }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void OnTakeDamage();
    void OnAddHealth();
    // Sets `jump` at once to the health ratio and slides `slide` to it.
    void Move(Platform::Slider* jump, Platform::Slider* slide);

    Platform::Ref<Platform::Slider> _slider;
    Platform::Ref<Platform::Slider> _whiteSlider;
    Platform::Tween _sliderAnim;
    Platform::Ref<BaseHealth> _health;
};

} // namespace Game
