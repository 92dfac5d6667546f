#pragma once

#include "game/skills/IDamagableSkill.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/routines/Routine.h"

#include <string_view>

namespace Game {

class ProjectileBase;

// Drops a projectile that needs no target (a bomb, a straight mover) at a fixed point that
// turns with the hero's model, every interval of play.
class ProjectileSpawner : public SkillBase, public IIntervalSkill, public IDamagableSkill {
public:
    static constexpr std::string_view ContentName = "ProjectileSpawner";
    static void Bind(Platform::MethodBinder<ProjectileSpawner>& bind);
    static constexpr float MinInterval = 0.1f;

    float CurrentInterval() const override { return _currentInterval; }
    void ReduceInterval(float value) override;
    float CurrentDamage() const override { return _currentDamage; }
    void IncreaseDamage(float value) override;

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Platform::Routine Shooting();
    void Spawn();

    float _currentInterval = 2;
    float _currentDamage = 100;
    Platform::Ref<Platform::Transform> _character;
    Platform::Ref<Platform::Transform> _projectileSpawnPoint;
    Platform::Ref<ProjectileBase> _projectileTemplate;
    float _baseSpawnInterval = 2;
    float _baseDamage = 100;
};

} // namespace Game
