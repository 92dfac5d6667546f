/*
 * Keeps one list of skill references and answers from it which skill is active and which one a
 * random draw gives; GetSkillsInCHildren rebuilds that list from the hierarchy.
 */
#include "game/skills/SkillsGroup.h"

#include "game/skills/SkillBase.h"
#include "platform/core/Random.h"
#include "platform/reflect/Fields.h"

namespace Game {

void SkillsGroup::Reflect(Platform::Fields& f) {
    f("_skills", _skills);
}

SkillBase* SkillsGroup::GetActiveSkill() const {
    for (const Platform::Ref<SkillBase>& skill : _skills) {
        if (skill && skill->IsActive()) {
            return skill.Get();
        }
    }
    return nullptr;
}

SkillBase* SkillsGroup::GetRandomSkill() const {
    if (_skills.empty()) {
        LogWarning("has no skills; its body part offers nothing.");
        return nullptr;
    }
    // A null entry keeps its place in the draw: with four entries, one of them null, a quarter of
    // the draws return null.
    const int index = Platform::Random::Range(0, static_cast<int>(_skills.size()));
    SkillBase* skill = _skills[static_cast<size_t>(index)].Get();
    if (skill == nullptr) {
        LogWarning("lists a skill that does not exist; its body part offers nothing this time.");
    }
    return skill;
}

void SkillsGroup::GetSkillsInCHildren() {
    _skills.clear();
    for (SkillBase* skill : GetComponentsInChildren<SkillBase>(true)) {
        _skills.emplace_back(skill);
    }
}

} // namespace Game
