/*
 * Builds the upgrade offers from five body-part groups. GetRandomSkills and
 * GetRandomDamagingSkills each take at most one candidate per group, give it a random key and pass
 * the list to Offer, which sorts it and puts a qualifying test skill in front. Which skill is
 * active or at its maximum level is asked afresh at each call, so an offer reflects the state of
 * that moment.
 */
#include "game/skills/SkillsController.h"

#include "game/skills/IDamagableSkill.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsGroup.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"

#include <algorithm>
#include <utility>

namespace Game {

namespace {
// The random key of each candidate is drawn from [0, KeyRange).
constexpr int KeyRange = 100;
} // namespace

void SkillsController::Reflect(Platform::Fields& f) {
    f("_headSkillsGroup", _headSkillsGroup);
    f("_rightHandSkillsGroup", _rightHandSkillsGroup);
    f("_leftHandSkillsGroup", _leftHandSkillsGroup);
    f("_legsSkillsGroup", _legsSkillsGroup);
    f("_torsoSkillsGroup", _torsoSkillsGroup);
    f("_testSkill", _testSkill);
}

void SkillsController::Awake() {
    const std::pair<const Platform::Ref<SkillsGroup>*, const char*> groups[] = {
        {&_headSkillsGroup, "_headSkillsGroup"},
        {&_rightHandSkillsGroup, "_rightHandSkillsGroup"},
        {&_leftHandSkillsGroup, "_leftHandSkillsGroup"},
        {&_legsSkillsGroup, "_legsSkillsGroup"},
        {&_torsoSkillsGroup, "_torsoSkillsGroup"}};
    // A missing group is only logged, because the methods that walk the groups skip a null one.
    for (const auto& [group, name] : groups) {
        if (!*group) {
            LogError(std::string(name) + " is not set; that body part offers nothing.");
        }
    }
}

void SkillsController::Update() {
    // glm::quat takes w first, so this is the identity; writing it every frame undoes any turn
    // passed on by the hero.
    GetTransform()->SetRotation(glm::quat(1, 0, 0, 0));
}

std::array<SkillsGroup*, 5> SkillsController::OfferOrder() const {
    return {_headSkillsGroup.Get(), _rightHandSkillsGroup.Get(), _leftHandSkillsGroup.Get(),
            _legsSkillsGroup.Get(), _torsoSkillsGroup.Get()};
}

SkillBase* SkillsController::GetSkillFromGroup(const SkillsGroup& group) {
    // An active skill shuts out the rest of its group even at its maximum level; GetRandomSkills
    // then drops it and the group offers nothing.
    SkillBase* active = group.GetActiveSkill();
    return active != nullptr ? active : group.GetRandomSkill();
}

std::vector<SkillBase*> SkillsController::GetRandomSkills() const {
    std::vector<Candidate> candidates;
    for (SkillsGroup* group : OfferOrder()) {
        SkillBase* skill = group != nullptr ? GetSkillFromGroup(*group) : nullptr;
        if (skill != nullptr && !skill->IsMaxLevel()) {
            candidates.push_back({skill, Platform::Random::Range(0, KeyRange)});
        }
    }
    return Offer(std::move(candidates), true);
}

// Unlike GetRandomSkill, this filters before it draws, so null means that no skill of the group
// qualifies. It ignores which skill is active, as it serves a hero who has none.
SkillBase* SkillsController::GetDamagingSkillFromGroup(const SkillsGroup& group) {
    std::vector<SkillBase*> damaging;
    for (const Platform::Ref<SkillBase>& ref : group.Skills()) {
        SkillBase* skill = ref.Get();
        if (skill != nullptr && !skill->IsMaxLevel() && dynamic_cast<IDamagableSkill*>(skill) != nullptr) {
            damaging.push_back(skill);
        }
    }
    if (damaging.empty()) {
        return nullptr;
    }
    return damaging[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(damaging.size())))];
}

std::vector<SkillBase*> SkillsController::GetRandomDamagingSkills() const {
    std::vector<Candidate> candidates;
    for (SkillsGroup* group : OfferOrder()) {
        if (SkillBase* skill = group != nullptr ? GetDamagingSkillFromGroup(*group) : nullptr) {
            candidates.push_back({skill, Platform::Random::Range(0, KeyRange)});
        }
    }
    SkillBase* test = _testSkill.Get();
    // A test skill that is no IDamagableSkill is kept out, because Offer would let it displace a
    // damaging candidate.
    return Offer(std::move(candidates), test != nullptr && dynamic_cast<IDamagableSkill*>(test) != nullptr);
}

std::vector<SkillBase*> SkillsController::Offer(std::vector<Candidate> candidates,
                                                bool testSkillQualifies) const {
    // Keys can repeat, and equal ones keep the group order: keys 70, 12 and 12 for head, right
    // hand and left hand give right hand, left hand, head.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });

    std::vector<SkillBase*> result;
    result.reserve(candidates.size() + 1);
    for (const Candidate& c : candidates) {
        result.push_back(c.skill);
    }
    SkillBase* test = _testSkill.Get();
    if (test != nullptr && testSkillQualifies) {
        // With nothing else to offer, the test skill is still offered: it is there to be tried.
        if (result.empty()) {
            result.push_back(test);
        } else {
            // Replacing the front candidate instead of inserting keeps the length of the offer
            // unchanged.
            result.front() = test;
        }
    }
    return result;
}

std::vector<SkillBase*> SkillsController::GetActiveSkills() const {
    std::vector<SkillBase*> result;
    for (SkillsGroup* group : {_headSkillsGroup.Get(), _torsoSkillsGroup.Get(), _rightHandSkillsGroup.Get(),
                               _leftHandSkillsGroup.Get(), _legsSkillsGroup.Get()}) {
        if (SkillBase* active = group != nullptr ? group->GetActiveSkill() : nullptr) {
            result.push_back(active);
        }
    }
    return result;
}

void SkillsController::UpdateSkills() {
    for (SkillsGroup* group : OfferOrder()) {
        if (group != nullptr) {
            group->GetSkillsInCHildren();
        }
    }
}

} // namespace Game
