/*
 * Picks the nearest enemy within a radius, points one of the player's hands at it through the IK
 * controller and launches a projectile from that hand. The Shooting routine drives it all:
 * GetEnemiesInView collects candidates, the closest is kept in _closestEnemy, SetIkTargetForHand
 * aims the hand and Shoot creates the projectile. With nobody in reach, both the kept enemy and
 * the hand's target are cleared; outside gameplay both stay as they were. The upgrade methods
 * share the current interval and damage with the routine, which reads them anew for each shot.
 */
#include "game/skills/ProjectileShooterToTarget.h"

#include "game/enemies/Enemy.h"
#include "game/player/IkController.h"
#include "game/player/Player.h"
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

namespace Game {

void ProjectileShooterToTarget::Reflect(Platform::Fields& f) {
    SkillBase::Reflect(f);
    f("_player", _player);
    f("_projectileTemplate", _projectileTemplate);
    f("_layer", _layer);
    f("_enemyDetectRadius", _enemyDetectRadius);
    f("_baseInterval", _baseInterval);
    f("_baseDamage", _baseDamage);
}

void ProjectileShooterToTarget::Bind(Platform::MethodBinder<ProjectileShooterToTarget>& bind) {
    bind("IncreaseDamage", &ProjectileShooterToTarget::IncreaseDamage);
    bind("ReduceInterval", &ProjectileShooterToTarget::ReduceInterval);
}

void ProjectileShooterToTarget::Awake() {
    // Upgrades change these copies and leave the base values alone. Copying here rather than in
    // Start preserves an upgrade applied between the two.
    _currentInterval = _baseInterval;
    _currentDamage = _baseDamage;
    if (!_projectileTemplate) {
        LogError("_projectileTemplate is not set; the skill fires nothing.");
    }
    if (!_player) {
        LogError("_player is not set; the skill fires nothing.");
    }
}

void ProjectileShooterToTarget::Start() {
    // The routine is started nowhere else, so both references must be set by this point.
    if (_projectileTemplate && _player) {
        StartRoutine(Shooting());
    }
}

void ProjectileShooterToTarget::ReduceInterval(float value) {
    // The result never drops below MinInterval: 1 less 0.25 gives 0.75, while 0.25 less 0.25 gives
    // 0.1 instead of a zero wait.
    _currentInterval = std::max(_currentInterval - value, MinInterval);
}

void ProjectileShooterToTarget::IncreaseDamage(float value) {
    _currentDamage += _currentDamage + value;
}

bool ProjectileShooterToTarget::UsesRightHand() const {
    // The hand is a property of the skill's info and is asked for at each use, not stored here.
    return Info().UsesRightHand();
}

std::vector<Enemy*> ProjectileShooterToTarget::GetEnemiesInView() const {
    std::vector<Enemy*> enemies;
    // An enemy listed twice does no harm to Shooting, which takes only the front entry. Colliders
    // without an Enemy are dropped, so the result can be empty although the query found something.
    for (Platform::Collider* collider :
         Platform::Physics::OverlapSphere(GetTransform()->Position(), _enemyDetectRadius, _layer)) {
        if (Enemy* enemy = collider->GetSceneObject()->GetComponent<Enemy>()) {
            enemies.push_back(enemy);
        }
    }
    return enemies;
}

Platform::Routine ProjectileShooterToTarget::Shooting() {
    while (true) {
        if (!LevelPlay::InGameplay()) {
            co_await Platform::Wait::Frame();
            continue;
        }
        std::vector<Enemy*> enemies = GetEnemiesInView();
        if (enemies.empty()) {
            // Cleared before the wait, so that neither the hand nor ClosestEnemy() holds on to an
            // enemy that has left the radius.
            _closestEnemy = nullptr;
            SetIkTargetForHand(nullptr);
            co_await Platform::Wait::Seconds(RetrySeconds);
            continue;
        }
        glm::vec3 position = GetTransform()->Position();
        // Squared distance is enough for ordering: an offset of (1, 2, 2) counts as 9, one of (0,
        // 0, 4) as 16. It is measured to the enemy's transform, not to the collider that was
        // found.
        auto distance = [&position](const Enemy* enemy) {
            glm::vec3 offset = enemy->GetTransform()->Position() - position;
            return glm::dot(offset, offset);
        };
        // Enemies at equal distance keep the query's order.
        std::stable_sort(enemies.begin(), enemies.end(),
                         [&distance](const Enemy* a, const Enemy* b) { return distance(a) < distance(b); });
        Enemy* target = enemies.front();
        _closestEnemy = target;
        SetIkTargetForHand(target->Center());
        Shoot(*target);
        LevelPlay::AttackShake();
        OnStartInterval.Raise();
        // The target is chosen once per pass, so the hand and ClosestEnemy() keep this enemy
        // through the whole wait, even if another comes nearer.
        co_await Platform::Wait::Seconds(_currentInterval);
    }
}

void ProjectileShooterToTarget::SetIkTargetForHand(Platform::Transform* target) const {
    const Game::Player* player = _player.Get();
    IkController* ik = player != nullptr ? player->IkController() : nullptr;
    // Without a player or a controller only the aiming is skipped; the shot still goes out.
    // Otherwise just the skill's own hand is written, and a null target releases it.
    if (ik == nullptr) {
        return;
    }
    (UsesRightHand() ? ik->RightHand : ik->LeftHand) = target;
}

Platform::Transform* ProjectileShooterToTarget::GetHandPivot() const {
    return HandPivotOf(_player.Get());
}

void ProjectileShooterToTarget::Shoot(Enemy& target) {
    const ProjectileToTarget* projectileTemplate = _projectileTemplate.Get();
    if (projectileTemplate == nullptr) {
        return;
    }
    // A hero without the hand's pivot still shoots, from the skill's own place.
    const Platform::Transform* pivot = GetHandPivot();
    glm::vec3 origin = pivot != nullptr ? pivot->Position() : GetTransform()->Position();
    // The clone starts with the identity rotation (w comes first in the quaternion), since its
    // flight turns it towards the enemy with LookAt.
    ProjectileToTarget* projectile =
        Platform::Cloner::Instantiate(*projectileTemplate, origin, glm::quat(1, 0, 0, 0));
    // The skill is handed over before the flight starts, so it is in place before the projectile
    // can arrive.
    projectile->SetSkill(this);
    projectile->MoveTo(&target, _currentDamage);
}

} // namespace Game
