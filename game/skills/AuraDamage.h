#pragma once

#include "game/skills/IDamagableSkill.h"
#include "game/skills/SkillBase.h"
#include "platform/core/Ref.h"
#include "platform/physics/TriggerListener.h"
#include "platform/routines/Routine.h"

#include <string_view>
#include <vector>

namespace Game {

class Enemy;

// Burns every enemy inside the trigger on its own object, every frame of play, at a
// rate per second. An enemy is listed once per body collider that entered.
class AuraDamage : public SkillBase, public IDamagableSkill, public Platform::TriggerListener {
public:
    static constexpr std::string_view ContentName = "AuraDamage";
    static void Bind(Platform::MethodBinder<AuraDamage>& bind);
    static constexpr float DefaultDamagePerSecond = 40;

    float CurrentDamage() const override { return _currentDamage; }
    void IncreaseDamage(float value) override { _currentDamage += value; }
    // The enemies inside, in the order they entered; destroyed ones read as null.
    const std::vector<Platform::Ref<Enemy>>& EnemiesInAura() const { return _enemiesInAura; }

    void Reflect(Platform::Fields& f) override;

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Platform::Routine Damaging();
    void DamageOnce();
    void RemoveFirst(const Enemy* enemy);

    float _currentDamage = DefaultDamagePerSecond;
    float _baseDamagePerSecond = DefaultDamagePerSecond;
    std::vector<Platform::Ref<Enemy>> _enemiesInAura;
    // The list as a pass found it, kept between frames so a pass allocates nothing.
    std::vector<Platform::Ref<Enemy>> _pass;
};

} // namespace Game
