#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string_view>
#include <vector>

namespace Game {

class SkillBase;

// The skills of one body part, in authored order. Membership is what is authored: the
// group never looks at its skills' body part.
class SkillsGroup : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SkillsGroup";
    bool HasActiveSkill() const { return GetActiveSkill() != nullptr; }
    // The first active skill in authored order, or null.
    SkillBase* GetActiveSkill() const;
    // A uniformly drawn skill, or null with a warning when the group holds none.
    SkillBase* GetRandomSkill() const;
    // Authoring aid: takes every skill below the group, inactive ones too, in hierarchy order.
    void GetSkillsInCHildren();

    const std::vector<Platform::Ref<SkillBase>>& Skills() const { return _skills; }

    void Reflect(Platform::Fields& f) override;

private:
    std::vector<Platform::Ref<SkillBase>> _skills;
};

} // namespace Game
