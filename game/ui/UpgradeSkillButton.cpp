/*
 * Shows one skill as an offer and applies it when chosen. Setup fills the displays and notes when
 * the offer appeared, OnPointerDown notes when a press began, and Tap compares the two before it
 * passes on to Choose; Upgrade goes there directly. Choose changes the skill, raises the shared
 * event and resumes the level, in that order. Both times are unscaled, so the guard also works
 * while game time stands still.
 */
#include "game/ui/UpgradeSkillButton.h"

#include "game/level/ILevelRun.h"
#include "game/skills/SkillBase.h"
#include "game/ui/SkillScreenshotsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace Game {

void UpgradeSkillButton::Reflect(Platform::Fields& f) {
    f("_nameDisplay", _nameDisplay);
    f("_partOfBodyDisplay", _partOfBodyDisplay);
    f("_descriptionDisplay", _descriptionDisplay);
    f("_newText", _newText);
    f("_bodyPartIcon", _bodyPartIcon);
    f("_skillIcon", _skillIcon);
    f("_guardTaps", _guardTaps);
    f("_tapGuardSeconds", _tapGuardSeconds);
}

void UpgradeSkillButton::Bind(Platform::MethodBinder<UpgradeSkillButton>& bind) {
    bind("Upgrade", &UpgradeSkillButton::Upgrade);
    bind("Tap", &UpgradeSkillButton::Tap);
}

// One event serves all buttons. It is created on first use, so a listener can subscribe before any
// button exists.
Platform::Event<SkillBase*, EUpgradeSource>& UpgradeSkillButton::OnChosen() {
    static Platform::Event<SkillBase*, EUpgradeSource> event;
    return event;
}

void UpgradeSkillButton::Setup(SkillBase* skill) {
    _currentSkill = skill;
    _shownAt = Platform::Time::UnscaledTime();
    // An earlier press must not count for the new offer; -1 lies before any time the offer can be
    // shown at, so a guarded tap needs a fresh press.
    _pressedAt = -1;
    // The skill and the times are already replaced here, so a null skill clears the old choice,
    // while the displays keep their former content.
    if (skill == nullptr) {
        LogWarning("Setup was given no skill; the button offers nothing.");
        return;
    }
    const SkillInfo& info = skill->Info();
    if (Platform::Text* name = _nameDisplay.Get()) {
        name->SetText(std::string(HeroName(info.Name())));
    }
    if (Platform::Text* part = _partOfBodyDisplay.Get()) {
        part->SetText(std::string(PartOfBodyName(info.PartOfBody())));
    }
    if (Platform::Text* description = _descriptionDisplay.Get()) {
        description->SetText(skill->GetDescription());
    }
    if (Platform::UiImage* icon = _bodyPartIcon.Get()) {
        icon->SetSprite(info.BodyPartIcon());
    }
    if (Platform::UiImage* picture = _skillIcon.Get()) {
        const ILevelRun* level = ILevelRun::Current();
        SkillScreenshotsManager* screenshots = level != nullptr ? level->Screenshots() : nullptr;
        // Without a level or a manager the sprite is set to null, so the previous skill's picture
        // does not stay on this offer.
        picture->SetSprite(screenshots != nullptr ? screenshots->GetSpriteBySkill(skill) : nullptr);
    }
    if (Platform::Text* marker = _newText.Get()) {
        // The marker shows only for a skill that is not active yet, the same test by which Choose
        // picks activation over a level-up.
        marker->GetSceneObject()->SetActive(!skill->IsActive());
    }
}

void UpgradeSkillButton::Upgrade() {
    Choose(EUpgradeSource::Tap);
}

void UpgradeSkillButton::Tap() {
    if (!AcceptsTaps()) {
        return;
    }
    Choose(EUpgradeSource::Tap);
}

// For an offer shown at 10.0 with a guard of 0.35 seconds, a press at 10.2 is refused even if the
// finger lifts at 11, and a press at 10.4 is accepted.
bool UpgradeSkillButton::AcceptsTaps() const {
    if (!_guardTaps) {
        return true;
    }
    // The press decides, not the release: a finger that lands in the window was on its
    // way before the player could read the offers.
    return _pressedAt >= _shownAt + static_cast<double>(_tapGuardSeconds);
}

void UpgradeSkillButton::OnPointerDown(const Platform::PointerEventData&) {
    _pressedAt = Platform::Time::UnscaledTime();
}

void UpgradeSkillButton::Choose(EUpgradeSource source) {
    if (SkillBase* skill = _currentSkill.Get()) {
        if (skill->IsActive()) {
            skill->LevelUp();
        } else {
            skill->Activate();
        }
        OnChosen().Raise(skill, source);
    }
    // Outside the skill check on purpose of the flow: a button without a skill raises no event but
    // still resumes the level, so the choice cannot hold up the game.
    if (ILevelRun* level = ILevelRun::Current()) {
        level->ResumeGameplay();
    } else {
        LogError("there is no level to resume.");
    }
}

} // namespace Game
