/*
 * Keeps two sliders in step with one health object. Init ties the bar to a point to follow and to
 * a health's damage and heal events; both events end in Move, which differs only in which slider
 * jumps and which one slides. The two directions share a single tween.
 */
#include "game/ui/HealthBarView.h"

#include "game/player/BaseHealth.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTweens.h"
#include "quickprototyping/TweenExtensions.h"

namespace Game {

void HealthBarView::Reflect(Platform::Fields& f) {
    UIFollowObject::Reflect(f);
    f("_slider", _slider);
    f("_whiteSlider", _whiteSlider);
}

void HealthBarView::Awake() {
    UIFollowObject::Awake();
    if (!_slider) {
        LogError("_slider is not set; the bar cannot show the health.");
    }
    if (!_whiteSlider) {
        LogError("_whiteSlider is not set; the bar shows no trailing bar.");
    }
}

void HealthBarView::Init(Platform::Transform* point, BaseHealth* baseHealth) {
    SetTarget(point);
    // Leaving the former health first keeps a reused bar from answering two owners, and a repeated
    // Init with the same health from subscribing twice.
    if (_health) {
        _health->OnTakeDamage.Unsubscribe(this, &HealthBarView::OnTakeDamage);
        _health->OnAddHealth.Unsubscribe(this, &HealthBarView::OnAddHealth);
    }
    _health = baseHealth;
    if (baseHealth == nullptr) {
        LogError("Init was given no health; the bar stays as it is.");
        return;
    }
    baseHealth->OnTakeDamage.Subscribe(this, &HealthBarView::OnTakeDamage);
    baseHealth->OnAddHealth.Subscribe(this, &HealthBarView::OnAddHealth);
}

void HealthBarView::OnTakeDamage() {
    Move(_slider.Get(), _whiteSlider.Get());
}

void HealthBarView::OnAddHealth() {
    Move(_whiteSlider.Get(), _slider.Get());
}

void HealthBarView::Move(Platform::Slider* jump, Platform::Slider* slide) {
    BaseHealth* health = _health.Get();
    if (health == nullptr) {
        return;
    }
    float ratio = health->Ratio();
    if (jump != nullptr) {
        jump->SetValue(ratio);
    }
    // A slide from the previous event may still be writing to the slider that has just jumped. If
    // a hit sends the white bar towards 0.5 and a heal then lifts it to 0.7, the old slide would
    // pull it back down.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_sliderAnim, false);
    if (slide != nullptr) {
        _sliderAnim = Platform::UiTweens::Value(slide, ratio, SlideDuration);
    }
}

} // namespace Game
