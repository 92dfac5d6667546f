#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <string_view>

namespace Platform {
class Fields;
class Slider;
class Text;
} // namespace Platform

namespace Game {

class Player;

// The hero's progress to its next level and the level it is playing at. The white bar
// jumps to each new value and the main bar follows it.
class UIPlayerExperiencesBar : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "UIPlayerExperiencesBar";
    // How long the main bar takes to reach the white one, in seconds of scaled time.
    static constexpr float FollowDuration = 0.2f;

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void OnExperiencesChanged();
    void OnLevelUp();

    Platform::Ref<Platform::Text> _levelDisplay;
    Platform::Ref<Platform::Slider> _slider;
    Platform::Ref<Platform::Slider> _sliderWhite;
    Platform::Tween _sliderAnim;
    Platform::Ref<Player> _player;
};

} // namespace Game
