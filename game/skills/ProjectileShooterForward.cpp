/*
 * Fires a projectile at the nearest enemy inside a box that is laid out along this object's own
 * axes, again and again while the level is in gameplay. Awake fills the current interval and
 * damage from the base values, Start launches the Shooting routine, and Update turns the object
 * with the character so that the box swings along. Each pass of the routine asks FindTarget for an
 * enemy, passes it to Shoot and then waits. The upgrade methods touch only the current values,
 * which the routine reads again for each shot, so an upgrade needs no restart.
 */
#include "game/skills/ProjectileShooterForward.h"

#include "game/enemies/Enemy.h"
#include "game/skills/LevelPlay.h"
#include "game/skills/ProjectileToTarget.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routines/Wait.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>
#include <vector>

namespace Game {

// The current interval and damage are not listed, because Awake derives them from the base values.
void ProjectileShooterForward::Reflect(Platform::Fields& f) {
    SkillBase::Reflect(f);
    f("_character", _character);
    f("_projectileSpawnPoint", _projectileSpawnPoint);
    f("_projectileTemplate", _projectileTemplate);
    f("_boxCenter", _boxCenter);
    f("_boxSize", _boxSize);
    f("_enemyMask", _enemyMask);
    f("_baseSpawnInterval", _baseSpawnInterval);
    f("_baseDamage", _baseDamage);
}

void ProjectileShooterForward::Bind(Platform::MethodBinder<ProjectileShooterForward>& bind) {
    bind("IncreaseDamage", &ProjectileShooterForward::IncreaseDamage);
    bind("ReduceInterval", &ProjectileShooterForward::ReduceInterval);
}

void ProjectileShooterForward::Awake() {
    // Copied on creation, not on the first frame: activation applies the first upgrade in
    // between, and a later copy would throw that upgrade away.
    _currentInterval = _baseSpawnInterval;
    _currentDamage = _baseDamage;
    if (!_projectileTemplate) {
        LogError("_projectileTemplate is not set; the skill fires nothing.");
    }
    if (!_projectileSpawnPoint) {
        LogError("_projectileSpawnPoint is not set; the skill fires nothing.");
    }
}

void ProjectileShooterForward::Start() {
    // This is the one place that starts the routine, so a reference that is empty now leaves the
    // skill idle even if it is filled later.
    if (_projectileTemplate && _projectileSpawnPoint) {
        StartRoutine(Shooting());
    }
}

void ProjectileShooterForward::Update() {
    // Only the rotation is taken over, not the position. Without a character the object keeps the
    // rotation it has.
    if (const Platform::Transform* character = _character.Get()) {
        GetTransform()->SetRotation(character->Rotation());
    }
}

void ProjectileShooterForward::ReduceInterval(float value) {
    // The floor keeps the wait above zero: 2 less 0.5 gives 1.5, but 0.3 less 0.5 would be -0.2
    // and becomes 0.1.
    _currentInterval = std::max(_currentInterval - value, MinInterval);
}

void ProjectileShooterForward::IncreaseDamage(float value) {
    _currentDamage += _currentDamage + value;
}

Enemy* ProjectileShooterForward::FindTarget() const {
    const Platform::Transform* transform = GetTransform();
    glm::vec3 position = transform->Position();
    // _boxCenter counts along the object's axes, not the world's: (0, 1, 3) puts the box one unit
    // up and three ahead, whichever way the object faces.
    glm::vec3 center = position + transform->Right() * _boxCenter.x + transform->Up() * _boxCenter.y +
                       transform->Forward() * _boxCenter.z;
    // _boxSize holds full edge lengths and the query is given half of them: a size of (4, 2, 6) is
    // passed as (2, 1, 3).
    std::vector<Platform::Collider*> found =
        Platform::Physics::OverlapBox(center, _boxSize * 0.5f, transform->Rotation(), _enemyMask);
    std::vector<std::pair<float, Platform::Collider*>> byDistance;
    byDistance.reserve(found.size());
    for (Platform::Collider* collider : found) {
        // Distance runs from the object itself, not from the middle of the box. It stays squared,
        // which sorts the same without a root: an offset of (3, 0, 4) gives 25.
        glm::vec3 offset = collider->GetTransform()->Position() - position;
        byDistance.emplace_back(glm::dot(offset, offset), collider);
    }
    // Only the distance is compared, so colliders equally far away keep the query's order;
    // comparing whole pairs would order them by pointer.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, collider] : byDistance) {
        // The list runs from near to far, so the first collider whose object has an Enemy settles
        // the search and nearer colliders without one are passed over.
        if (Enemy* enemy = collider->GetSceneObject()->GetComponent<Enemy>()) {
            return enemy;
        }
    }
    return nullptr;
}

Platform::Routine ProjectileShooterForward::Shooting() {
    while (true) {
        if (!LevelPlay::InGameplay()) {
            co_await Platform::Wait::Frame();
            continue;
        }
        // Colliders in the box that belong to no enemy count as an empty box: a shot needs
        // someone to fly at.
        Enemy* target = FindTarget();
        if (target == nullptr) {
            // An empty box costs only this short wait, not the whole interval, so an enemy that
            // walks in is shot at soon after.
            co_await Platform::Wait::Seconds(RetrySeconds);
            continue;
        }
        Shoot(*target);
        LevelPlay::AttackShake();
        OnStartInterval.Raise();
        // The interval is read when the wait begins, so a reduction made during a wait counts from
        // the next one.
        co_await Platform::Wait::Seconds(_currentInterval);
    }
}

void ProjectileShooterForward::Shoot(Enemy& target) {
    const ProjectileToTarget* projectileTemplate = _projectileTemplate.Get();
    const Platform::Transform* spawnPoint = _projectileSpawnPoint.Get();
    // Start checked both references only once, and either may have become empty since then.
    if (projectileTemplate == nullptr || spawnPoint == nullptr) {
        return;
    }
    ProjectileToTarget* projectile =
        Platform::Cloner::Instantiate(*projectileTemplate, spawnPoint->Position(), spawnPoint->Rotation());
    projectile->SetSkill(this);
    // The damage travels with the shot as a value, so a later upgrade does not change projectiles
    // already in the air.
    projectile->MoveTo(&target, _currentDamage);
}

} // namespace Game
