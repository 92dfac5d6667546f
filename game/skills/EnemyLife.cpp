#include "game/skills/EnemyLife.h"

#include "game/enemies/Enemy.h"
#include "platform/core/SceneObject.h"

namespace Game {

EnemyLife::EnemyLife(Enemy* enemy) : _enemy(enemy) {
    if (enemy == nullptr || !enemy->GetSceneObject()->ActiveInHierarchy()) {
        *_ended = true;
        return;
    }
    std::shared_ptr<bool> ended = _ended;
    _vanished = enemy->OnVanished.Subscribe([ended] { *ended = true; });
}

EnemyLife::~EnemyLife() {
    if (Enemy* enemy = _enemy.Get()) {
        enemy->OnVanished.Unsubscribe(_vanished);
    }
}

Enemy* EnemyLife::Get() const {
    Enemy* enemy = _enemy.Get();
    // A body out of play between two looks has ended its life even if the pool has
    // already sent it out again, so the flag is kept for good once set.
    if (enemy == nullptr || !enemy->GetSceneObject()->ActiveInHierarchy()) {
        *_ended = true;
    }
    return *_ended ? nullptr : enemy;
}

} // namespace Game
