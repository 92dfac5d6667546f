#pragma once

#include "game/player/IPlayerSkills.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <array>
#include <string_view>
#include <vector>

namespace Game {

class SkillBase;
class SkillsGroup;

// The hero's skills, one group per body part. It answers which skills to offer at a
// level-up (at most one per body part, and a body part keeps the first skill taken for
// it) and which skills the hero has. It holds no state beyond its authored groups.
class SkillsController : public Platform::Behaviour, public IPlayerSkills {
public:
    static constexpr std::string_view ContentName = "SkillsController";
    // Candidates in random order: each group's active skill, or a random one of its
    // skills while none is active; skills at their maximum level are left out. A test
    // skill, when set, is always first.
    std::vector<SkillBase*> GetRandomSkills() const;
    // The first offer of a hero without skills: per group a random one of its damaging
    // skills not at their maximum level, in random order, so the hero can always fight.
    // Empty only when no group holds such a skill. A damaging test skill is first.
    std::vector<SkillBase*> GetRandomDamagingSkills() const;
    // The hero's skills, in the order head, torso, right hand, left hand, legs.
    std::vector<SkillBase*> GetActiveSkills() const;

    SkillsController& Controller() override { return *this; }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    // The groups ride with the hero but never turn with it; skills that need the
    // hero's facing copy it themselves.
    void Update() override;

private:
    // Head, right hand, left hand, legs, torso: the order of the offer.
    std::array<SkillsGroup*, 5> OfferOrder() const;
    static SkillBase* GetSkillFromGroup(const SkillsGroup& group);
    static SkillBase* GetDamagingSkillFromGroup(const SkillsGroup& group);
    // A skill with the random key that orders the offer.
    struct Candidate {
        SkillBase* skill;
        int key;
    };
    // Sorted by key, stably, with the test skill (when it qualifies) first.
    std::vector<SkillBase*> Offer(std::vector<Candidate> candidates, bool testSkillQualifies) const;
    void UpdateSkills();

    Platform::Ref<SkillsGroup> _headSkillsGroup;
    Platform::Ref<SkillsGroup> _rightHandSkillsGroup;
    Platform::Ref<SkillsGroup> _leftHandSkillsGroup;
    Platform::Ref<SkillsGroup> _legsSkillsGroup;
    Platform::Ref<SkillsGroup> _torsoSkillsGroup;
    Platform::Ref<SkillBase> _testSkill;
};

} // namespace Game
