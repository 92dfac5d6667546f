/*
 * Creates a projectile at a set spawn point once per interval during gameplay, without looking for
 * a target. Awake prepares the current interval and damage, Start launches the Shooting routine if
 * the template and the spawn point are set, and Update copies the character's rotation. Each pass
 * of the routine calls Spawn, which gives the new projectile its skill and the damage of that
 * moment.
 */
#include "game/skills/ProjectileSpawner.h"

#include "game/skills/LevelPlay.h"
#include "game/skills/ProjectileBase.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routines/Wait.h"

#include <algorithm>

namespace Game {

void ProjectileSpawner::Reflect(Platform::Fields& f) {
    SkillBase::Reflect(f);
    f("_character", _character);
    f("_projectileSpawnPoint", _projectileSpawnPoint);
    f("_projectileTemplate", _projectileTemplate);
    f("_baseSpawnInterval", _baseSpawnInterval);
    f("_baseDamage", _baseDamage);
}

void ProjectileSpawner::Bind(Platform::MethodBinder<ProjectileSpawner>& bind) {
    bind("IncreaseDamage", &ProjectileSpawner::IncreaseDamage);
    bind("ReduceInterval", &ProjectileSpawner::ReduceInterval);
}

void ProjectileSpawner::Awake() {
    // Copied on creation, not on the first frame: activation applies the first upgrade in
    // between, and a later copy would throw that upgrade away.
    _currentInterval = _baseSpawnInterval;
    _currentDamage = _baseDamage;
    if (!_projectileTemplate) {
        LogError("_projectileTemplate is not set; the skill drops nothing.");
    }
    if (!_projectileSpawnPoint) {
        LogError("_projectileSpawnPoint is not set; the skill drops nothing.");
    }
}

void ProjectileSpawner::Start() {
    // A reference missing here means the routine never runs, as no other method starts it.
    if (_projectileTemplate && _projectileSpawnPoint) {
        StartRoutine(Shooting());
    }
}

void ProjectileSpawner::Update() {
    // An empty character reference leaves the last rotation in place.
    if (const Platform::Transform* character = _character.Get()) {
        GetTransform()->SetRotation(character->Rotation());
    }
}

void ProjectileSpawner::ReduceInterval(float value) {
    // A large reduction stops at MinInterval: 0.4 less 1 would be -0.6 and becomes 0.1.
    _currentInterval = std::max(_currentInterval - value, MinInterval);
}

void ProjectileSpawner::IncreaseDamage(float value) {
    _currentDamage += _currentDamage + value;
}

Platform::Routine ProjectileSpawner::Shooting() {
    while (true) {
        // Checked every frame, so the first projectile appears as soon as gameplay begins; the
        // interval is waited only after a spawn.
        if (!LevelPlay::InGameplay()) {
            co_await Platform::Wait::Frame();
            continue;
        }
        Spawn();
        LevelPlay::AttackShake();
        OnStartInterval.Raise();
        co_await Platform::Wait::Seconds(_currentInterval);
    }
}

void ProjectileSpawner::Spawn() {
    const ProjectileBase* projectileTemplate = _projectileTemplate.Get();
    const Platform::Transform* spawnPoint = _projectileSpawnPoint.Get();
    if (projectileTemplate == nullptr || spawnPoint == nullptr) {
        return;
    }
    // The spawn point's rotation matters as much as its position: a projectile that flies along
    // its own forward axis, such as ProjectileStaticMoving, takes its course from it.
    ProjectileBase* projectile =
        Platform::Cloner::Instantiate(*projectileTemplate, spawnPoint->Position(), spawnPoint->Rotation());
    projectile->SetSkill(this);
    projectile->SetDamage(_currentDamage);
}

} // namespace Game
