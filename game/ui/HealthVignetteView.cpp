/*
 * Fades an image in and out when the hero's health reports damage, as long as the comfort setting
 * allows it. Start finds the hero through the current level and subscribes ShowVignette to its
 * health. Both halves of the fade live in the same tween member, so a new hit or switching the
 * flash off can stop whichever half is running.
 */
#include "game/ui/HealthVignetteView.h"

#include "game/level/ComfortSettings.h"
#include "game/level/ILevelRun.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTweens.h"
#include "quickprototyping/TweenExtensions.h"

namespace Game {

void HealthVignetteView::Reflect(Platform::Fields& f) {
    f("_image", _image);
    f("_opacity", _opacity);
}

void HealthVignetteView::OnEnable() {
    // The setting is read on each enable because changes made while the view was disabled were not
    // heard.
    SetFlashEnabled(ComfortSettings::DamageFlash());
    ComfortSettings::OnDamageFlashChanged().Subscribe(this, &HealthVignetteView::SetFlashEnabled);
}

void HealthVignetteView::OnDisable() {
    ComfortSettings::OnDamageFlashChanged().Unsubscribe(this, &HealthVignetteView::SetFlashEnabled);
}

void HealthVignetteView::Start() {
    if (!_image) {
        LogError("_image is not set; hits show no flash.");
    }
    const ILevelRun* level = ILevelRun::Current();
    Player* hero = level != nullptr ? level->Hero() : nullptr;
    PlayerHealth* health = hero != nullptr ? hero->Health() : nullptr;
    if (health == nullptr) {
        LogError("there is no hero; hits show no flash.");
        return;
    }
    health->OnTakeDamage.Subscribe(this, &HealthVignetteView::ShowVignette);
}

void HealthVignetteView::ShowVignette() {
    Platform::UiImage* image = _image.Get();
    if (!_flashEnabled || image == nullptr) {
        return;
    }
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_opacityTween, false);
    // The second half is chained to the end of the first, so an undisturbed flash lasts 0.15 +
    // 0.15 = 0.3 seconds.
    _opacityTween =
        Platform::UiTweens::Fade(image, _opacity, FadeDuration).OnComplete([this] { FadeOut(); }, this);
}

void HealthVignetteView::FadeOut() {
    if (Platform::UiImage* image = _image.Get()) {
        _opacityTween = Platform::UiTweens::Fade(image, 0, FadeDuration);
    }
}

void HealthVignetteView::SetFlashEnabled(bool enabled) {
    _flashEnabled = enabled;
    if (enabled) {
        return;
    }
    // The tween has to stop before the alpha is cleared, or its next step would make the image
    // visible again. Only the alpha changes, so the authored tint is kept.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_opacityTween, false);
    if (Platform::UiImage* image = _image.Get()) {
        Platform::Color color = image->GetColor();
        color.a = 0;
        image->SetColor(color);
    }
}

} // namespace Game
