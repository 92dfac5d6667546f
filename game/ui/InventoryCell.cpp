/*
 * Shows one skill in a slot and animates its reload. Setup fills in the pictures and the level,
 * then subscribes to the skill's interval starts if it has intervals; each start runs the fill
 * again. Setup may be called repeatedly, for the same skill or another one, and _watching keeps
 * the subscription single.
 */
#include "game/ui/InventoryCell.h"

#include "game/level/ILevelRun.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "game/ui/HudText.h"
#include "game/ui/SkillScreenshotsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTweens.h"
#include "quickprototyping/TweenExtensions.h"

namespace Game {

void InventoryCell::Reflect(Platform::Fields& f) {
    f("_iconDisplay", _iconDisplay);
    f("_bodyPartIconDisplay", _bodyPartIconDisplay);
    f("_reloadFill", _reloadFill);
    f("_lvlDisplay", _lvlDisplay);
}

void InventoryCell::Awake() {
    // Content names components by "type", so an image's own type cannot be authored;
    // the reload bar is a fill by what it is for.
    if (Platform::UiImage* fill = _reloadFill.Get()) {
        fill->SetType(Platform::ImageType::Filled);
    }
}

void InventoryCell::Setup(SkillBase* skill) {
    if (skill == nullptr) {
        LogWarning("Setup was given no skill; the cell stays as it is.");
        return;
    }
    GetSceneObject()->SetActive(true);
    if (Platform::UiImage* icon = _iconDisplay.Get()) {
        const ILevelRun* level = ILevelRun::Current();
        SkillScreenshotsManager* screenshots = level != nullptr ? level->Screenshots() : nullptr;
        // Without a level or a screenshots manager the sprite is set to null, so the former
        // skill's picture does not stay.
        icon->SetSprite(screenshots != nullptr ? screenshots->GetSpriteBySkill(skill) : nullptr);
    }
    if (Platform::UiImage* part = _bodyPartIconDisplay.Get()) {
        part->SetSprite(skill->Info().BodyPartIcon());
    }
    if (Platform::Text* level = _lvlDisplay.Get()) {
        level->SetText(HudText::Counted("Lvl ", skill->Level()));
    }
    // This must run before _skill is replaced, because StopWatching reaches the old skill through
    // it. Setting up the same skill again, as after a level gain, keeps the subscription and a
    // running fill.
    if (_skill.Get() != skill) {
        StopWatching();
    }
    _skill = skill;
    if (IIntervalSkill* interval = IntervalSkill(); interval != nullptr && !_watching) {
        interval->OnStartInterval.Subscribe(this, &InventoryCell::StartReloadAnim);
        _watching = true;
    }
}

void InventoryCell::StopWatching() {
    if (!_watching) {
        return;
    }
    // The flag is cleared even when the old skill is already gone and there is nothing left to
    // unsubscribe from; otherwise the next skill would never be watched.
    _watching = false;
    if (IIntervalSkill* previous = IntervalSkill()) {
        previous->OnStartInterval.Unsubscribe(this, &InventoryCell::StartReloadAnim);
    }
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_fillTween, false);
    if (Platform::UiImage* fill = _reloadFill.Get()) {
        fill->SetFillAmount(0);
    }
}

void InventoryCell::StartReloadAnim() {
    IIntervalSkill* interval = IntervalSkill();
    if (interval == nullptr) {
        return;
    }
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_fillTween, false);
    Platform::UiImage* fill = _reloadFill.Get();
    if (fill == nullptr) {
        return;
    }
    // With linear easing the fill equals the share of the wait that has passed: 1 second into a 4
    // second interval it stands at 0.25. The interval is read at the start, so a later change
    // shows from the next wait on.
    _fillTween = Platform::UiTweens::FillAmount(fill, 1, interval->CurrentInterval())
                     .From(0.0f)
                     .SetEase(Platform::Ease::Linear);
}

IIntervalSkill* InventoryCell::IntervalSkill() const {
    // SkillBase and IIntervalSkill are separate bases of a skill such as TorSkill, so only a
    // run-time cast gets from one to the other. It gives null for a null skill too.
    return dynamic_cast<IIntervalSkill*>(_skill.Get());
}

} // namespace Game
