#pragma once

#include "game/ui/EUpgradeSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/ui/PointerHandlers.h"

#include <string_view>

namespace Platform {
class Fields;
class Text;
class UiImage;
} // namespace Platform

namespace Game {

class SkillBase;

// One offer of the upgrade choice: the skill's picture, name, body part and the text
// of the upgrade it would get. Choosing it gives the hero the skill, or its next
// level, and resumes the level.
class UpgradeSkillButton : public Platform::Behaviour, public Platform::PointerDownHandler {
public:
    static constexpr std::string_view ContentName = "UpgradeSkillButton";
    static void Bind(Platform::MethodBinder<UpgradeSkillButton>& bind);

    // Raised for every choice once the skill has its new level, before the level resumes.
    static Platform::Event<SkillBase*, EUpgradeSource>& OnChosen();

    void Setup(SkillBase* skill);
    // The plain choice: no guard, for callers that decided on purpose.
    void Upgrade();
    // The choice as a tap makes it: with the tap guard authored on, a press that began
    // before the offer was shown, or within the first moments of it, does nothing.
    void Tap();
    void Choose(EUpgradeSource source);

    SkillBase* CurrentSkill() const { return _currentSkill.Get(); }
    bool AcceptsTaps() const;

    void OnPointerDown(const Platform::PointerEventData& data) override;
    void Reflect(Platform::Fields& f) override;

private:
    Platform::Ref<Platform::Text> _nameDisplay;
    Platform::Ref<Platform::Text> _partOfBodyDisplay;
    Platform::Ref<Platform::Text> _descriptionDisplay;
    Platform::Ref<Platform::Text> _newText;
    Platform::Ref<Platform::UiImage> _bodyPartIcon;
    Platform::Ref<Platform::UiImage> _skillIcon;
    Platform::Ref<SkillBase> _currentSkill;
    // Off keeps every tap; on, a finger that was already down (steering) or a tap in
    // the first _tapGuardSeconds of unscaled time picks nothing.
    bool _guardTaps = false;
    float _tapGuardSeconds = 0.35f;

    double _shownAt = 0;
    double _pressedAt = -1;
};

} // namespace Game
