#pragma once

// A level whose hero has a skill controller with one group per body part, for the
// heads-up views and the upgrade choice. Skills are added to a group before the level
// is made, so the hero's clone carries them.

#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/skills/GameSkillsTypes.h"
#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsController.h"
#include "game/skills/SkillsGroup.h"
#include "game/ui/GameUITypes.h"
#include "platform/app/Program.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "tests/game/GameTestKit.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace HudTest {

// A skill that waits between attacks; the test starts its waits by hand.
class ReloadSkill : public Game::SkillBase, public Game::IIntervalSkill {
public:
    float CurrentInterval() const override { return interval; }
    void ReduceInterval(float value) override { interval -= value; }
    float interval = 2;
};

class StrikeSkill : public Game::SkillBase, public Game::IDamagableSkill {
public:
    float CurrentDamage() const override { return 1; }
    void IncreaseDamage(float) override {}
};

enum class Kind { Plain, Reload, Strike };

// The controller's fields in the order head, right hand, left hand, legs, torso.
inline constexpr std::array<const char*, 5> GroupFields{"_headSkillsGroup", "_rightHandSkillsGroup",
                                                        "_leftHandSkillsGroup", "_legsSkillsGroup",
                                                        "_torsoSkillsGroup"};

class HeroBuilder {
public:
    HeroBuilder() {
        _template = GameTest::MakeHeroTemplate();
        Platform::SceneObject* skills = Platform::SceneObject::Create("Skills", _template->GetTransform());
        auto* controller = skills->AddComponent<Game::SkillsController>();
        for (size_t g = 0; g < GroupFields.size(); ++g) {
            Platform::SceneObject* group =
                Platform::SceneObject::Create(GroupFields[g], skills->GetTransform());
            _groups[g] = group;
            GameTest::Field<Platform::Ref<Game::SkillsGroup>>(*controller, GroupFields[g]) =
                group->AddComponent<Game::SkillsGroup>();
        }
    }

    // Adds a skill with `levels` level-up entries to group `g` (order of GroupFields).
    HeroBuilder& Add(size_t g, Kind kind, const std::string& name, int levels = 3) {
        Platform::SceneObject* o = Platform::SceneObject::Create(name, _groups[g]->GetTransform());
        Game::SkillBase* skill = kind == Kind::Reload ? o->AddComponent<ReloadSkill>()
                                 : kind == Kind::Strike
                                     ? static_cast<Game::SkillBase*>(o->AddComponent<StrikeSkill>())
                                     : o->AddComponent<Game::SkillBase>();
        auto& entries =
            GameTest::Field<std::vector<Game::SkillBase::LevelUpActions>>(*skill, "_levelUpActions");
        entries.resize(static_cast<size_t>(levels));
        for (int i = 0; i < levels; ++i) {
            GameTest::Field<std::string>(entries[static_cast<size_t>(i)], "Description") =
                name + " " + std::to_string(i + 1);
        }
        GameTest::Field<std::vector<Platform::Ref<Game::SkillBase>>>(
            *_groups[g]->GetComponent<Game::SkillsGroup>(), "_skills")
            .emplace_back(skill);
        o->SetActive(false);
        return *this;
    }

    Game::LevelManager* Build(const std::function<void(Game::LevelManager&)>& configure = {}) {
        return GameTest::MakeLevel(_template, {GameTest::MakePoint("P", {0, 0, 0})}, configure);
    }

private:
    Game::Player* _template = nullptr;
    std::array<Platform::SceneObject*, 5> _groups{};
};

// The hero's skill named `name`, found on the level's hero.
inline Game::SkillBase* HeroSkill(Game::LevelManager& level, const std::string& name) {
    for (Game::SkillBase* skill : level.Player()->GetComponentsInChildren<Game::SkillBase>(true)) {
        if (skill->GetSceneObject()->Name() == name) {
            return skill;
        }
    }
    return nullptr;
}

inline void RegisterTypes() {
    Platform::Program::RegisterEngineTypes();
    Game::GameUITypes::Register();
    Game::GameSkillsTypes::Register();
}

} // namespace HudTest
