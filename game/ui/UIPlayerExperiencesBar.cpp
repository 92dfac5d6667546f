/*
 * Mirrors the hero's experience into two sliders and its level into a label. Awake empties the
 * sliders, finds the hero, subscribes to its two events and then runs both handlers once. The
 * handlers take no values from the events but read the hero's current figures, so calling one an
 * extra time does no harm.
 */
#include "game/ui/UIPlayerExperiencesBar.h"

#include "game/level/ILevelRun.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "game/ui/HudText.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "quickprototyping/TweenExtensions.h"

namespace Game {

void UIPlayerExperiencesBar::Reflect(Platform::Fields& f) {
    f("_levelDisplay", _levelDisplay);
    f("_slider", _slider);
    f("_sliderWhite", _sliderWhite);
}

void UIPlayerExperiencesBar::Awake() {
    // Done before the hero is looked up, so the bars are empty even when Awake ends early.
    for (Platform::Slider* slider : {_slider.Get(), _sliderWhite.Get()}) {
        if (slider != nullptr) {
            slider->SetValue(0);
        }
    }
    const ILevelRun* level = ILevelRun::Current();
    _player = level != nullptr ? level->Hero() : nullptr;
    PlayerExperiences* experiences = _player ? _player->Experiences() : nullptr;
    if (experiences == nullptr) {
        LogError("there is no hero; the bar stays empty.");
        return;
    }
    experiences->OnExperiencesChangedEvent.Subscribe(this, &UIPlayerExperiencesBar::OnExperiencesChanged);
    experiences->OnLevelUpEvent.Subscribe(this, &UIPlayerExperiencesBar::OnLevelUp);
    // The events announce changes only, so the starting values are drawn by calling the handlers
    // directly.
    OnExperiencesChanged();
    OnLevelUp();
}

void UIPlayerExperiencesBar::OnExperiencesChanged() {
    PlayerExperiences* experiences = _player ? _player->Experiences() : nullptr;
    if (experiences == nullptr) {
        return;
    }
    // With 30 points of 120 the ratio is 0.25.
    int32_t max = experiences->CurrentMaxExperiences();
    // A threshold of zero would fill the bars with NaN; such a level is reached already.
    float ratio =
        max > 0 ? static_cast<float>(experiences->CurrentExperiences()) / static_cast<float>(max) : 1.0f;
    if (Platform::Slider* white = _sliderWhite.Get()) {
        white->SetValue(ratio);
    }
    // A new value can arrive before the main bar has caught up with the last one. The running
    // tween is killed first, so that two tweens never pull the bar to different values; a lower
    // ratio moves it back in the same way.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_sliderAnim, false);
    if (Platform::Slider* main = _slider.Get()) {
        _sliderAnim = Platform::UiTweens::Value(main, ratio, FollowDuration);
    }
}

void UIPlayerExperiencesBar::OnLevelUp() {
    PlayerExperiences* experiences = _player ? _player->Experiences() : nullptr;
    Platform::Text* display = _levelDisplay.Get();
    if (experiences == nullptr || display == nullptr) {
        return;
    }
    // The label is one above the stored level: a Level() of 0 reads as 1.
    display->SetText(HudText::Counted("Level ", experiences->Level() + 1));
}

} // namespace Game
