/*
 * Deals continuous damage to enemies touching the aura's trigger. Contacts add and remove entries
 * in one list, and a routine started on enable walks a copy of it once per frame while the level
 * is in Gameplay. Entries whose enemy is gone, dead or inactive are dropped during that walk,
 * without waiting for an exit contact.
 */
#include "game/skills/AuraDamage.h"

#include "game/enemies/Enemy.h"
#include "game/level/ILevelState.h"
#include "game/player/BaseHealth.h"
#include "game/skills/SkillContact.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/DebugDraw.h"
#include "platform/routines/Wait.h"

#include <algorithm>

namespace Game {

namespace {
constexpr float DebugSphereRadius = 0.25f;
}

void AuraDamage::Reflect(Platform::Fields& f) {
    SkillBase::Reflect(f);
    f("_baseDamagePerSecond", _baseDamagePerSecond);
}

void AuraDamage::Bind(Platform::MethodBinder<AuraDamage>& bind) {
    bind("IncreaseDamage", &AuraDamage::IncreaseDamage);
}

void AuraDamage::Awake() {
    _currentDamage = _baseDamagePerSecond;
}

void AuraDamage::OnEnable() {
    StartRoutine(Damaging());
}

void AuraDamage::OnTriggerEnter(Platform::Collider& other) {
    if (Enemy* enemy = SkillContact::EnemyOf(other)) {
        _enemiesInAura.emplace_back(enemy);
    }
}

void AuraDamage::OnTriggerExit(Platform::Collider& other) {
    if (Enemy* enemy = SkillContact::EnemyOf(other)) {
        RemoveFirst(enemy);
    }
}

// Erases one entry, so an enemy entered through two colliders stays listed until both leave.
// Finding none is fine: the damage pass may have dropped it already.
void AuraDamage::RemoveFirst(const Enemy* enemy) {
    auto it = std::find_if(_enemiesInAura.begin(), _enemiesInAura.end(),
                           [enemy](const Platform::Ref<Enemy>& e) { return e.Get() == enemy; });
    if (it != _enemiesInAura.end()) {
        _enemiesInAura.erase(it);
    }
}

Platform::Routine AuraDamage::Damaging() {
    while (true) {
        const ILevelState* level = ILevelState::Current();
        if (level != nullptr && level->CurrentLevelState() == ELevelState::Gameplay) {
            DamageOnce();
        }
        // Outside the state check on purpose: without a wait on every turn, the loop would spin
        // forever within one frame whenever play is paused.
        co_await Platform::Wait::Frame();
    }
}

void AuraDamage::DamageOnce() {
    // A hit may kill, and a death may end contacts and so change the list under the pass.
    _pass.assign(_enemiesInAura.begin(), _enemiesInAura.end());
    // Per-second damage scaled to the frame: 10 per second over a 0.02 s frame is 0.2 for each
    // entry.
    float amount = _currentDamage * Platform::Time::DeltaTime();
    for (const Platform::Ref<Enemy>& ref : _pass) {
        Enemy* enemy = ref.Get();
        BaseHealth* health = enemy != nullptr ? enemy->Health() : nullptr;
        // An enemy back in its pool is out of the world whatever its health says, and
        // its pool may bring it back anywhere.
        if (health == nullptr || health->CurrentHealth() <= 0 ||
            !enemy->GetSceneObject()->ActiveInHierarchy()) {
            // A destroyed enemy arrives here as null, which matches the first entry that also
            // reads null.
            RemoveFirst(enemy);
            continue;
        }
        SkillDamage::Deal(*this, *enemy, amount);
        if (DebugEnabled()) {
            Platform::DebugDraw::WireSphere(enemy->GetTransform()->Position(), DebugSphereRadius,
                                            Platform::Color::Red());
        }
    }
}

} // namespace Game
