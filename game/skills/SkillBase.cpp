#include "game/skills/SkillBase.h"

#include "game/level/ILevelState.h"
#include "game/player/Player.h"
#include "game/player/PlayerStats.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

namespace {
// The stats of the hero of the running level, or null with an error naming the caller:
// an entry that fires with no level or hero must not take the game down.
PlayerStats* HeroStats(const SkillBase& skill, const char* operation) {
    const ILevelState* level = ILevelState::Current();
    Game::Player* hero = level != nullptr ? level->Player() : nullptr;
    PlayerStats* stats = hero != nullptr ? hero->Stats() : nullptr;
    if (stats == nullptr) {
        skill.LogError(std::string(operation) +
                       ": there is no hero in a running level; the upgrade does nothing.");
    }
    return stats;
}
} // namespace

SkillBase::LevelUpActions::LevelUpActions(const LevelUpActions& other) : _description(other._description) {
    _actions.Entries() = other._actions.Entries();
}

SkillBase::LevelUpActions& SkillBase::LevelUpActions::operator=(const LevelUpActions& other) {
    _description = other._description;
    _actions.Entries() = other._actions.Entries();
    return *this;
}

void SkillBase::LevelUpActions::Reflect(Platform::Fields& f) {
    f("Description", _description);
    f("Actions", _actions);
}

void SkillBase::Reflect(Platform::Fields& f) {
    f("ObjectForScreenshot", _objectForScreenshot);
    f("ScreenshorCameraPoint", _screenshorCameraPoint);
    f("Info", _info);
    f("_levelUpActions", _levelUpActions);
    f("_debugEnabled", _debugEnabled);
    f("_debugColor", _debugColor);
}

void SkillBase::Bind(Platform::MethodBinder<SkillBase>& bind) {
    bind("AddArmorForPlayer", &SkillBase::AddArmorForPlayer);
    bind("AddMissForPlayer", &SkillBase::AddMissForPlayer);
    bind("AddMoveSpeedForPlayer", &SkillBase::AddMoveSpeedForPlayer);
}

bool SkillBase::IsActive() const {
    return GetSceneObject() != nullptr && GetSceneObject()->ActiveInHierarchy();
}

void SkillBase::Activate() {
    GetSceneObject()->SetActive(true);
    LevelUp();
    OnActivated.Raise();
}

void SkillBase::LevelUp() {
    if (!IsMaxLevel()) {
        _levelUpActions[static_cast<size_t>(_level)].Actions().Invoke();
    }
    // The level rises even past the last entry: the controller's test skill is offered
    // at any level, and its count of upgrades must still show.
    ++_level;
    OnLevelUp();
}

std::string SkillBase::GetDescription() const {
    return IsMaxLevel() ? std::string() : _levelUpActions[static_cast<size_t>(_level)].Description();
}

void SkillBase::AddArmorForPlayer(int32_t armor) {
    if (PlayerStats* stats = HeroStats(*this, "AddArmorForPlayer")) {
        stats->AddArmor(armor);
    }
}

void SkillBase::AddMissForPlayer(float miss) {
    if (PlayerStats* stats = HeroStats(*this, "AddMissForPlayer")) {
        stats->AddMiss(miss);
    }
}

void SkillBase::AddMoveSpeedForPlayer(float moveSpeed) {
    if (PlayerStats* stats = HeroStats(*this, "AddMoveSpeedForPlayer")) {
        stats->AddMoveSpeed(moveSpeed);
    }
}

Platform::Transform* SkillBase::HandPivotOf(const Player* hero) const {
    if (hero == nullptr) {
        return nullptr;
    }
    return Info().UsesRightHand() ? hero->Pivots().RightHand() : hero->Pivots().LeftHand();
}

} // namespace Game
