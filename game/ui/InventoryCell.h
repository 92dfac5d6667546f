#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <string_view>

namespace Platform {
class Fields;
class Text;
class UiImage;
} // namespace Platform

namespace Game {

class IIntervalSkill;
class SkillBase;

// One slot of the skills inventory: the skill's picture, its body-part icon, its level
// and, for a skill that waits between attacks, a fill that runs through each wait.
class InventoryCell : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "InventoryCell";

    void Setup(SkillBase* skill);
    // Runs the reload fill from empty to full over the shown skill's current interval.
    void StartReloadAnim();

    SkillBase* Skill() const { return _skill.Get(); }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    // The shown skill as an interval skill; null when it is none or is gone.
    IIntervalSkill* IntervalSkill() const;
    void StopWatching();

    Platform::Ref<Platform::UiImage> _iconDisplay;
    Platform::Ref<Platform::UiImage> _bodyPartIconDisplay;
    Platform::Ref<Platform::UiImage> _reloadFill;
    Platform::Ref<Platform::Text> _lvlDisplay;
    Platform::Tween _fillTween;
    Platform::Ref<SkillBase> _skill;
    // Whether StartReloadAnim listens to _skill's interval starts; at most once.
    bool _watching = false;
};

} // namespace Game
