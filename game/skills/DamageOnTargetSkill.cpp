/*
 * Keeps a list of the enemies inside the view trigger and burns the nearest of them frame by
 * frame. The trigger's enter and exit callbacks edit the list, and an entry also starts the
 * Attacking routine unless one is running. Each pass of that routine drops the gone enemies, picks
 * a target, moves the hit particle onto its head and casts the damaging ray; it ends itself once
 * the list is empty. _currentTarget is the result shared with LazersView and HeadLookAtTarget,
 * which read it through CurrentTarget.
 */
#include "game/skills/DamageOnTargetSkill.h"

#include "game/enemies/Enemy.h"
#include "game/level/ILevelState.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/skills/SeparateTrigger.h"
#include "game/skills/SkillContact.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/Wait.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Game {

namespace {
// Null, inactive, without health or at zero health all count as gone. The null test has to come
// first because the later ones dereference the enemy.
bool IsGone(const Enemy* enemy) {
    if (enemy == nullptr || !enemy->GetSceneObject()->ActiveInHierarchy()) {
        return true;
    }
    const BaseHealth* health = enemy->Health();
    return health == nullptr || health->CurrentHealth() <= 0;
}

glm::vec3 HeadOf(const Enemy& enemy) {
    const Platform::Transform* head = enemy.Head() != nullptr ? enemy.Head() : enemy.GetTransform();
    return head->Position();
}
} // namespace

void DamageOnTargetSkill::Reflect(Platform::Fields& f) {
    SkillBase::Reflect(f);
    f("_hitParticle", _hitParticle);
    f("_character", _character);
    f("_viewTrigger", _viewTrigger);
    f("_baseDamagePerSecond", _baseDamagePerSecond);
}

void DamageOnTargetSkill::Bind(Platform::MethodBinder<DamageOnTargetSkill>& bind) {
    bind("IncreaseDamage", &DamageOnTargetSkill::IncreaseDamage);
}

// The length is tested before dividing, since a zero length would give NaN components. From
// (0,0,0) to (0,3,4) the length is 5 and the result (0, 0.6, 0.8).
glm::vec3 DamageOnTargetSkill::AimDirection(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 offset = to - from;
    float length = glm::length(offset);
    return length > MinAimDistance ? offset / length : glm::vec3(0);
}

void DamageOnTargetSkill::Awake() {
    // Upgrades add to _currentDamage only, so the reflected base value stays as it was set.
    _currentDamage = _baseDamagePerSecond;
    if (SeparateTrigger* view = _viewTrigger.Get()) {
        view->TriggerEnter.Subscribe(this, &DamageOnTargetSkill::OnViewTriggerEnter);
        view->TriggerExit.Subscribe(this, &DamageOnTargetSkill::OnViewTriggerExit);
    } else {
        LogError("_viewTrigger is not set; the beam never sees an enemy.");
    }
    if (!_character) {
        LogWarning("_character is not set; the view volume does not turn with the hero.");
    }
}

void DamageOnTargetSkill::Update() {
    if (Platform::Transform* character = _character.Get()) {
        GetTransform()->SetRotation(character->Rotation());
    }
}

void DamageOnTargetSkill::OnDisable() {
    // The host stops the routine with the object; what it would have cleared on its
    // way out must not outlive it, or a later enable could never attack again.
    _isAttacking = false;
    _currentTarget = nullptr;
}

void DamageOnTargetSkill::OnViewTriggerEnter(Platform::Collider& other) {
    if (Enemy* enemy = SkillContact::EnemyOf(other)) {
        _enemiesInView.emplace_back(enemy);
        TryStartAttacking();
    }
}

void DamageOnTargetSkill::OnViewTriggerExit(Platform::Collider& other) {
    if (Enemy* enemy = SkillContact::EnemyOf(other)) {
        RemoveFirst(enemy);
    }
}

// Erases one entry, not every entry of the enemy: an enemy that entered with two bodies is listed
// twice and stays in view until both have left.
void DamageOnTargetSkill::RemoveFirst(const Enemy* enemy) {
    auto it = std::find_if(_enemiesInView.begin(), _enemiesInView.end(),
                           [enemy](const Platform::Ref<Enemy>& e) { return e.Get() == enemy; });
    if (it != _enemiesInView.end()) {
        _enemiesInView.erase(it);
    }
}

void DamageOnTargetSkill::TryStartAttacking() {
    if (_isAttacking || !GetSceneObject()->ActiveInHierarchy()) {
        return;
    }
    // Ends whatever the old handle still refers to, so that two loops never write _currentTarget
    // and deal damage side by side.
    StopRoutine(_attackingRoutine);
    _attackingRoutine = StartRoutine(Attacking());
}

void DamageOnTargetSkill::DropGone() {
    // A dead enemy's colliders go off without a leave report to a volume that is not
    // listening, and its pool may bring it back anywhere; only the living in view count.
    std::erase_if(_enemiesInView, [](const Platform::Ref<Enemy>& e) { return IsGone(e.Get()); });
}

// Dereferences every entry unchecked, so DropGone must have run just before. Distances stay
// squared, which keeps their order without a root: offsets of 5 and 6 compare as 25 and 36. On a
// tie the enemy that entered earlier wins.
Enemy* DamageOnTargetSkill::NearestInView() const {
    const glm::vec3 from = GetTransform()->Position();
    Enemy* nearest = nullptr;
    float best = 0;
    for (const Platform::Ref<Enemy>& ref : _enemiesInView) {
        Enemy* enemy = ref.Get();
        glm::vec3 offset = enemy->GetTransform()->Position() - from;
        float distance = glm::dot(offset, offset);
        if (nearest == nullptr || distance < best) {
            nearest = enemy;
            best = distance;
        }
    }
    return nearest;
}

Platform::Routine DamageOnTargetSkill::Attacking() {
    _isAttacking = true;
    if (Platform::ParticleSystem* particle = _hitParticle.Get()) {
        particle->Play();
    }
    while (true) {
        // Must precede both the empty test and NearestInView, which rely on a list of living
        // enemies.
        DropGone();
        if (IsGone(_currentTarget.Get())) {
            _currentTarget = nullptr;
        }
        if (_enemiesInView.empty()) {
            StopAttack();
            co_return;
        }
        // Outside gameplay the loop idles a frame at a time instead of ending: only a trigger
        // entry starts the routine, and enemies already in view would not enter again. No damage
        // is dealt meanwhile.
        const ILevelState* level = ILevelState::Current();
        if (level == nullptr || level->CurrentLevelState() != ELevelState::Gameplay) {
            co_await Platform::Wait::Frame();
            continue;
        }
        Enemy* target = NearestInView();
        _currentTarget = target;
        if (Platform::ParticleSystem* particle = _hitParticle.Get()) {
            particle->GetTransform()->SetPosition(HeadOf(*target));
        }
        Burn(*target);
        // The burn may have killed the target. Clearing it before the wait keeps the beam line and
        // the head from following a dead enemy until the next pass.
        if (IsGone(target)) {
            RemoveFirst(target);
            _currentTarget = nullptr;
        }
        co_await Platform::Wait::Frame();
    }
}

void DamageOnTargetSkill::StopAttack() {
    if (Platform::ParticleSystem* particle = _hitParticle.Get()) {
        particle->Stop();
    }
    _currentTarget = nullptr;
    _isAttacking = false;
}

glm::vec3 DamageOnTargetSkill::EyePosition() {
    const ILevelState* level = ILevelState::Current();
    const Player* hero = level != nullptr ? level->Player() : nullptr;
    if (hero != nullptr && hero->Pivots().LeftEye() != nullptr) {
        return hero->Pivots().LeftEye()->Position();
    }
    // This runs on every burning frame, so the flag limits the warning to one per skill instance.
    if (!_warnedNoEye) {
        _warnedNoEye = true;
        LogWarning("the hero has no left-eye pivot; the beam starts at the skill.");
    }
    return GetTransform()->Position();
}

void DamageOnTargetSkill::Burn(Enemy& target) {
    const glm::vec3 origin = EyePosition();
    const glm::vec3 direction = AimDirection(origin, HeadOf(target));
    // The exact comparison works because AimDirection returns a literal zero vector when the
    // points coincide; a ray needs a direction, so that frame deals nothing.
    if (direction == glm::vec3(0)) {
        return;
    }
    // Scales the rate to this frame: 50 per second over a 0.02 s frame is 1. Every enemy collider
    // hit on the line receives the full amount; it is not split between them.
    float amount = _currentDamage * Platform::Time::DeltaTime();
    for (const Platform::RaycastHit& hit : Platform::Physics::RaycastAll(origin, direction, BeamLength)) {
        // Each hit is read when its turn comes: a kill earlier on the line may have
        // switched later colliders off or sent their enemy back to its pool.
        if (hit.collider == nullptr || !hit.collider->Enabled()) {
            continue;
        }
        if (Enemy* enemy = SkillContact::EnemyOf(*hit.collider)) {
            SkillDamage::Deal(*this, *enemy, amount);
        }
    }
    if (DebugEnabled()) {
        float s = Platform::Random::Range(0.95f, 1.05f);
        Platform::DebugDraw::WireBox(target.GetTransform()->Position() + glm::vec3(0, 1, 0),
                                     glm::vec3(s, 2 * s, s), Platform::Color{0, 1, 1, 1});
    }
}

} // namespace Game
